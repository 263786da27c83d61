// Decoding a 60 s Ogg Vorbis file in one-second reads through
// cOggFormatReader, as the voices do, against a plain ov_read loop in the
// same run. Prints the ratio (near 1 when sequential reads skip the seek),
// and the ratio for two sources sharing one reader, where every read seeks.
//
//   bench_sound_decode [file.ogg]   (default: a 60 s tone made with sox and oggenc)

#include <vorbis/vorbisfile.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "foundation/cMemoryStream.h"
#include "sound/cOggFormatReader.h"
#include "sound/cSoundFormatReader.h"

namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

std::string MakeTone() {
  std::filesystem::path dir = std::filesystem::temp_directory_path() / "mv_bench_sound";
  std::filesystem::create_directories(dir);
  std::string wav = (dir / "tone60.wav").string(), ogg = (dir / "tone60.ogg").string();
  if (!std::filesystem::exists(ogg)) {
    std::string command = "sox -n -r 44100 -b 16 -c 2 '" + wav + "' synth 60 sine 440 vol 0.5 && oggenc -Q -q 4 -o '" +
                          ogg + "' '" + wav + "'";
    if (std::system(command.c_str()) != 0) return std::string();
  }
  return ogg;
}

double PlainDecode(const std::string& path, long& bytes) {
  OggVorbis_File file;
  if (ov_fopen(path.c_str(), &file) != 0) return -1;
  std::vector<char> buffer(176400);
  Clock::time_point start = Clock::now();
  int link = 0;
  long got;
  bytes = 0;
  while ((got = ov_read(&file, buffer.data(), int(buffer.size()), 0, 2, 1, &link)) > 0) bytes += got;
  double seconds = Since(start);
  ov_clear(&file);
  return seconds;
}

// Reads in one-second pieces with `sources` read states taking turns.
double ReaderDecode(const std::string& data, int sources, long& bytes) {
  auto* stream = new cMemoryStream;
  stream->Write(data.data(), uint32_t(data.size()));
  stream->Seek(0, 0);
  std::unique_ptr<cSoundFormatReader> reader(cOggFormatReader::Create(stream));
  if (!reader) {
    delete stream;
    return -1;
  }
  std::vector<char> buffer(reader->GetFormat()->avgBytesPerSec);
  std::vector<cSoundReadState> states;
  states.resize(static_cast<size_t>(sources));
  Clock::time_point start = Clock::now();
  bytes = 0;
  for (bool any = true; any;) {
    any = false;
    for (cSoundReadState& state : states) {
      int got = reader->Read(state, buffer.data(), int(buffer.size()));
      bytes += got;
      any = any || got > 0;
    }
  }
  return Since(start);
}

}  // namespace

int main(int argc, char** argv) {
  std::string path = argc > 1 ? argv[1] : MakeTone();
  std::ifstream in(path, std::ios::binary);
  std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (data.empty()) {
    std::fprintf(stderr, "no Ogg file (give one, or install sox and vorbis-tools)\n");
    return 1;
  }
  long plainBytes = 0, oneBytes = 0, twoBytes = 0;
  double plain = PlainDecode(path, plainBytes);
  double one = ReaderDecode(data, 1, oneBytes);
  double two = ReaderDecode(data, 2, twoBytes);
  std::printf("plain ov_read:        %.3f s  (%ld bytes)\n", plain, plainBytes);
  std::printf("reader, one source:   %.3f s  (%ld bytes)  ratio %.2f\n", one, oneBytes, one / plain);
  std::printf("reader, two sources:  %.3f s  (%ld bytes)  ratio %.2f per source\n", two, twoBytes,
              two / (2 * plain));
  return 0;
}
