// Writes the demo's particle effects into a folder:
//   particle_writer OUTPUT_FOLDER
#include <cstdio>
#include <string>

#include "particle_writer/EmitterWriter.h"
#include "particle_writer/PsysWriter.h"
#include "particle_writer/PtcWriter.h"

namespace {

// Passes the result through unchanged, so that main can chain the writes and still name the path
// that failed.
bool ReportWrite(bool written, const std::string& path) {
  if (!written) std::fprintf(stderr, "particle_writer: cannot write %s\n", path.c_str());
  return written;
}

}  // namespace

int main(int argc, char** argv) {
  // Exit code 2 is kept for wrong arguments; a failed write gives 1.
  if (argc != 2) {
    std::fprintf(stderr, "usage: particle_writer OUTPUT_FOLDER\n");
    return 2;
  }
  // The folder must already exist, because opening an output file does not create directories.
  const std::string sparkle = std::string(argv[1]) + "/menu_sparkle.emitter";
  const std::string smoke = std::string(argv[1]) + "/chimney_smoke.psys";
  const std::string portal = std::string(argv[1]) + "/portal_glow.ptc";
  const std::string sparks = std::string(argv[1]) + "/fly_sparks.psys";
  const std::string trail = std::string(argv[1]) + "/i_spy_trail.emitter";
  const std::string glints = std::string(argv[1]) + "/ispy_sparkle.emitter";
  // The chain stops at the first failure. If the smoke file cannot be written, the sparkle file
  // stays on disk and the four files after it are not attempted.
  const bool ok =
      ReportWrite(emitterwriter::WriteEmitterFileTo(emitterwriter::MakeMenuSparkle(), sparkle), sparkle) &&
      ReportWrite(psyswriter::WritePsysFileTo(psyswriter::MakeChimneySmoke(), smoke), smoke) &&
      ReportWrite(emitterwriter::WritePtcFileTo(emitterwriter::MakePortalGlow(), portal), portal) &&
      ReportWrite(psyswriter::WritePsysFileTo(psyswriter::MakeFlySparks(), sparks), sparks) &&
      ReportWrite(emitterwriter::WriteEmitterFileTo(emitterwriter::MakeIspyTrail(), trail), trail) &&
      ReportWrite(emitterwriter::WriteEmitterFileTo(emitterwriter::MakeIspySparkle(), glints), glints);
  return ok ? 0 : 1;
}
