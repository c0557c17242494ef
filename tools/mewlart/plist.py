"""XML property lists (sprite sheets and particle files, docs/formats.md)."""
from xml.sax.saxutils import escape


def _value(v, indent):
    pad = "  " * indent
    if isinstance(v, bool):
        return pad + ("<true/>" if v else "<false/>")
    if isinstance(v, int):
        return pad + f"<integer>{v}</integer>"
    if isinstance(v, float):
        s = repr(round(v, 6))
        return pad + f"<real>{s}</real>"
    if isinstance(v, str):
        return pad + f"<string>{escape(v)}</string>"
    if isinstance(v, (list, tuple)):
        inner = "\n".join(_value(x, indent + 1) for x in v)
        return pad + "<array>\n" + inner + "\n" + pad + "</array>"
    if isinstance(v, dict):
        lines = [pad + "<dict>"]
        for k, x in v.items():
            lines.append("  " * (indent + 1) + f"<key>{escape(k)}</key>")
            lines.append(_value(x, indent + 1))
        lines.append(pad + "</dict>")
        return "\n".join(lines)
    raise TypeError(f"no plist form for {type(v)}")


def dumps(root):
    return ('<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0">\n'
            + _value(root, 0) + "\n</plist>\n")
