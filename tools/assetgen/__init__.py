"""Asset pack builder: turns the sources under assets/ into the runtime pack."""
