"""Mewlchime's content generator: art as SVG, rendered to PNG, packed into sheets,
plus the scene files and particle files that place it (docs/formats.md)."""
