"""XML property lists, written the same way every time (sorted keys)."""

from xml.sax.saxutils import escape

HEADER = ('<?xml version="1.0" encoding="UTF-8"?>\n'
          '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" '
          '"http://www.apple.com/DTDs/PropertyList-1.0.dtd">\n')


def _real(v):
    text = repr(float(v))
    return text[:-2] if text.endswith(".0") else text


def _emit(value, indent, out):
    pad = "\t" * indent
    if isinstance(value, bool):
        out.append(f"{pad}<{'true' if value else 'false'}/>")
    elif isinstance(value, int):
        out.append(f"{pad}<integer>{value}</integer>")
    elif isinstance(value, float):
        out.append(f"{pad}<real>{_real(value)}</real>")
    elif isinstance(value, str):
        out.append(f"{pad}<string>{escape(value)}</string>")
    elif isinstance(value, dict):
        if not value:
            out.append(f"{pad}<dict/>")
            return
        out.append(f"{pad}<dict>")
        for key in sorted(value):
            out.append(f"{pad}\t<key>{escape(str(key))}</key>")
            _emit(value[key], indent + 1, out)
        out.append(f"{pad}</dict>")
    elif isinstance(value, (list, tuple)):
        if not value:
            out.append(f"{pad}<array/>")
            return
        out.append(f"{pad}<array>")
        for item in value:
            _emit(item, indent + 1, out)
        out.append(f"{pad}</array>")
    else:
        raise TypeError(f"plist cannot hold {type(value).__name__}")


def dumps(root):
    """The document text of a value tree (dicts, lists, str, int, float, bool)."""
    out = [HEADER + '<plist version="1.0">']
    _emit(root, 0, out)
    out.append("</plist>\n")
    return "\n".join(out)


def dumps_ordered_strings(pairs):
    """A dictionary of strings in the given key order (the strings file keeps
    its source order so that a translator can follow it)."""
    out = [HEADER + '<plist version="1.0">', "<dict>"]
    for key, text in pairs:
        out.append(f"\t<key>{escape(key)}</key>")
        out.append(f"\t<string>{escape(text)}</string>")
    out.append("</dict>")
    out.append("</plist>\n")
    return "\n".join(out)
