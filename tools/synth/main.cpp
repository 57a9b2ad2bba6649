// ardenfall-synth: renders the game's sound clips from their parameter files.
//   ardenfall-synth render-all <clips.json> <out-dir>
//   ardenfall-synth render <params.json> <out.wav> [--variant N]

#include <cstdio>
#include <filesystem>

#include <CLI/CLI.hpp>

#include "tools/synth/clip_list.h"
#include "tools/synth/clip_params.h"
#include "tools/synth/render.h"
#include "tools/synth/wav.h"

// Exits with 0 on success; a failed load, render or write prints its message to stderr and exits
// with 1.
int main(int argc, char** argv) {
  CLI::App app{"Renders Ardenfall's sound clips from parameter files"};
  app.require_subcommand(1);

  std::string listPath, outDir;
  auto* all = app.add_subcommand("render-all", "Render every clip of a clip list and write its index");
  all->add_option("clips", listPath, "clip list (clips.json)")->required();
  all->add_option("out", outDir, "output folder")->required();

  std::string paramsPath, outPath;
  int variant = 1;
  auto* one = app.add_subcommand("render", "Render one parameter file to a WAV file");
  one->add_option("params", paramsPath, "parameter file")->required();
  one->add_option("out", outPath, "WAV file to write")->required();
  one->add_option("--variant", variant, "variant number (1 = as written)")->check(CLI::Range(1, 999));

  // On a bad command line or a help request this macro returns from main with CLI11's own exit
  // code.
  CLI11_PARSE(app, argc, argv);

  if (*all) {
    auto clips = synth::LoadClipList(listPath);
    if (!clips.ok()) {
      std::fprintf(stderr, "ardenfall-synth: %s\n", clips.error().c_str());
      return 1;
    }
    // A bare "clips.json" has an empty parent path, which becomes "." below; "audio/clips.json"
    // gives "audio".
    std::string listDir = std::filesystem::path(listPath).parent_path().string();
    auto done = synth::RenderClipList(clips.value(), listDir.empty() ? "." : listDir, outDir);
    if (!done.ok()) {
      std::fprintf(stderr, "ardenfall-synth: %s\n", done.error().c_str());
      return 1;
    }
    std::printf("ardenfall-synth: %zu clips, %.1f s of sound\n", done.value().clips, done.value().seconds);
    return 0;
  }

  // Exactly one subcommand is required, so reaching this point means render was chosen.
  auto params = synth::LoadClipParams(paramsPath);
  if (!params.ok()) {
    std::fprintf(stderr, "ardenfall-synth: %s\n", params.error().c_str());
    return 1;
  }
  auto pcm = synth::ToPcm16(synth::RenderClip(params.value(), variant));
  // The header must carry the rate the samples were rendered at, or the clip would play at the
  // wrong speed and pitch. Nothing is written unless the parameters loaded, since that failure
  // returns earlier.
  auto written = synth::WriteFileAtomically(outPath, synth::EncodeWav(pcm, params.value().sampleRate));
  if (!written.ok()) {
    std::fprintf(stderr, "ardenfall-synth: %s\n", written.error().c_str());
    return 1;
  }
  return 0;
}
