# Tables the game reads as they are (assets/data/*.json, written by the tools), copied into the build.
durar_copy_json(data durar_data)
