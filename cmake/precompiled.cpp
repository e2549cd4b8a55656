// The object that carries the libraries' precompiled headers (precompiled.h).
