#pragma once
// The OpenGL context that the web engine's pages draw with, made just before the web module is loaded
// rather than as the program starts. The engine shares its drawing with the application's shared
// context, which must be in place when its library loads; made at the start, it loads the OpenGL driver
// (in software on many machines) and costs a person more than a tenth of a second before the first
// window, for web pages most starts never show.
namespace reader {

// Makes the application's shared context, once; a context made elsewhere is left as it is.
void MakeWebGraphics();

} // namespace reader
