// The unit from which the precompiled headers are made; it holds no code of its own.
