# The art library: assets/library/*.json, copied into the build as they are.
durar_copy_json(library durar_library)
