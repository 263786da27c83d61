#pragma once
// The player of the automatic playthrough (cHintAutoPlayer): "Auto", with
// tutorials off (a tutorial keeps the hint button silent), saved as the
// current player by the game's own profile code into the game's player
// folder below `dataHome` (the run's XDG_DATA_HOME). Every service it made
// is gone again afterwards.

#include <string>

namespace testsupport {

bool WriteAutoPlayer(const std::string& dataHome);

}  // namespace testsupport
