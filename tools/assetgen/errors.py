"""The one error the builder raises for bad sources."""


class AssetError(Exception):
    """A source file is missing or malformed; the message names the file."""

    def __init__(self, source, message):
        super().__init__(f"{source}: {message}")
        self.source = str(source)
        self.detail = message


class BuildFailed(Exception):
    """Several sources failed at once (parallel painting or synthesis)."""

    def __init__(self, messages):
        super().__init__("\n".join(messages))
        self.messages = list(messages)
