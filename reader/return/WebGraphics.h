#pragma once
// The OpenGL context that the web engine's pages draw with, made when the first web profile is made
// rather than as the program starts. The engine, linked in for the browser window and the web
// commands, makes the application's shared context while the application object is built; on a
// machine drawing OpenGL in software that loads the driver and costs a person more than a tenth of a
// second before the first window, for web pages most starts never show.
class QObject;
class QWebEngineProfile;

namespace reader {

// Called before the application object is built: holds the shared context's place, not yet made,
// so that the engine does not make one at the start.
void PostponeWebGraphics();

// A new off-the-record web profile; the first one makes the shared context whose place is held.
QWebEngineProfile* NewWebProfile(QObject* parent = nullptr);

} // namespace reader
