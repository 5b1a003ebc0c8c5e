// The process seal: a one-way switch for a copy of the process (a fork) that
// must leave no trace outside itself. Once sealed, every way out of the
// process does nothing: the log writes no line (another thread may have held
// its lock when the copy was made), the settings store writes no file, audio
// plays nothing and calls no device, notifications reach nobody, HTTP sends
// nothing and the Java bridge calls nothing; the game seals its database
// path the same way. State in memory still changes as usual, so the copy
// plays on exactly as the original would. Safe from any thread.
#pragma once

namespace engine {

// Seals this process for good. Call first thing in the copy.
void sealProcess();
bool isProcessSealed();

} // namespace engine
