/*
 * Writes a played session as a script that replays it and checks how it ends. The constructor
 * writes the replay command and the frame time, then listens to the engine's trace. Each input
 * record it knows becomes a command, after a line for the frames that passed since the previous
 * one. Finish adds the closing expectations and needs the world still alive; the destructor only
 * detaches and closes.
 */
#include "app/SessionRecorder.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>

#include "game/traffic/TrafficSetting.h"
#include "platform/engine/content/Scenes.h"
#include "platform/engine/objects/SceneObject.h"
#include "platform/engine/objects/World.h"
#include "platform/engine/physics/PhysicsBody.h"
#include "platform/engine/trace/Trace.h"

namespace app {

namespace {
// the shortest text that reads back as the same number, so a replay feeds the same values
template <class T>
std::string Number(T value) {
  char text[64];
  // to_chars writes no terminating NUL, so the string is built from the start and the returned
  // end.
  return {text, std::to_chars(text, text + sizeof text, value).ptr};
}

std::string FrameCommand(const Options& options) {
  std::string command = "citypatrol --headless --script FILE --dt " + Number(options.frameSeconds);
  if (!options.scene.empty()) command += " --scene " + ScriptWord(options.scene);
  // A seed of 1 is the default in Options and needs no flag; likewise, a headless run without
  // --traffic has none.
  if (options.seed != 1) command += " --seed " + std::to_string(options.seed);
  // the traffic the session had, whether the setting or the command line chose it
  if (const auto traffic = game::TrafficSetting::Current(); traffic != game::TrafficDensity::Off)
    command += std::string(" --traffic ") + game::TrafficSetting::NameOf(traffic);
  if (options.editor) command += " --editor";
  return command;
}

// The script starts after the frame that activates the first scene.
constexpr unsigned long long kFramesBeforeTheScript = 1;

// Bodies this close to where the session left them count as the same end.
constexpr const char* kPositionTolerance = "0.01";
}  // namespace

std::string ScriptWord(const std::string& word) {
  // An empty word needs quotes or Tokenize would see no argument, and a leading '#' would start a
  // comment. The escapes below are the two Tokenize undoes: a"b is written "a\"b".
  const bool plain = !word.empty() && word.find_first_of(" \t\"\\#") == std::string::npos;
  if (plain) return word;
  std::string quoted = "\"";
  for (char c : word) {
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + "\"";
}

SessionRecorder::SessionRecorder(const std::string& file, const Options& options) : lastFrame_(kFramesBeforeTheScript) {
  file_ = std::fopen(file.c_str(), "w");
  // On failure no listener is added and file_ stays null, which makes Finish return at once.
  if (!file_) {
    error_ = "cannot write the recording to " + file + ": " + std::strerror(errno);
    return;
  }
  std::fprintf(file_, "# A recorded session. Replay it with\n#   %s\n", FrameCommand(options).c_str());
  std::fprintf(file_, "frame-time %s\n", Number(options.frameSeconds).c_str());
  listener_ = engine::Trace::AddListener([this](const std::string& kind, const engine::Json& fields) { OnRecord(kind, fields); });
}

SessionRecorder::~SessionRecorder() {
  // The listener goes first, so no record can reach a closed file.
  if (listener_) engine::Trace::RemoveListener(listener_);
  if (file_) std::fclose(file_);
}

void SessionRecorder::Write(const std::string& command) {
  const unsigned long long frame = engine::World::HasCurrent() ? engine::World::Current().Time().frameNumber : lastFrame_;
  // Starting from frame 1, a press in frame 31 writes "frames 30" and then the press; a second one
  // in the same frame needs no frames line. The comparison also keeps the unsigned subtraction
  // from wrapping.
  if (frame > lastFrame_) std::fprintf(file_, "frames %llu\n", frame - lastFrame_);
  lastFrame_ = std::max(lastFrame_, frame);
  if (!command.empty()) std::fprintf(file_, "%s\n", command.c_str());
}

void SessionRecorder::OnRecord(const std::string& kind, const engine::Json& fields) {
  // Nothing may follow the closing expectations, and a replay stops at the quit.
  if (finished_ || quit_) return;
  if (kind == "quit") {
    quit_ = true;
    // An empty command writes only the frames that passed, so the replay reaches the frame of the
    // quit before expect-quit.
    Write("");
    return;
  }
  if (kind != "input") return;
  const std::string op = fields.value("op", "");
  auto text = [&](const char* key) { return ScriptWord(fields.value(key, "")); };
  if (op == "press" || op == "release") Write(op + " " + text("key"));
  else if (op == "axis") Write("axis " + text("axis") + " " + Number(fields.value("value", 0.0f)));
  else if (op == "axis-clear") Write("axis-clear " + text("axis"));
  else if (op == "click") Write("click " + text("path"));
  else if (op == "call") Write("call " + text("path") + " " + text("component") + " " + text("operation"));
  else if (op == "ad-close" || op == "app-pause" || op == "app-resume") Write(op);
}

void SessionRecorder::Finish(const engine::World& world) {
  if (finished_ || !file_) return;
  if (quit_) {
    std::fputs("expect-quit\n", file_);
  } else {
    // Brings the replay to the session's last frame before the end is compared.
    Write("");
    std::fprintf(file_, "# where the session ended\nexpect-scene %s\n",
                 ScriptWord(engine::Scenes::Active().name).c_str());
    for (const auto& object : world.Objects()) {
      const auto* body = object->Get<engine::PhysicsBody>();
      // Only active bodies that the physics moves are compared.
      if (!body || body->kinematic || !object->IsActiveInHierarchy()) continue;
      const std::string path = object->GetTransform().Path();
      if (world.FindByPath(path) != object.get()) continue;  // a namesake comes first: not reachable
      const engine::Vec3 at = object->GetTransform().GetPosition();
      std::fprintf(file_, "expect-position %s %s %s %s %s\n", ScriptWord(path).c_str(), Number(at.x).c_str(),
                   Number(at.y).c_str(), Number(at.z).c_str(), kPositionTolerance);
    }
  }
  // From here on OnRecord ignores further input, and a second Finish does nothing.
  finished_ = true;
  std::fflush(file_);
}

}  // namespace app
