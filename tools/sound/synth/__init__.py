"""A small synthesiser for the game's music and effects; see tools/sound/README.md."""
