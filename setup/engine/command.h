#pragma once
#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <string_view>
#include <unordered_map>

#include "setup/engine/engine_context.h"

namespace zev {

// The control flow a command may change: only the flow commands and "GoTo Label" use it. The
// runner implements it.
class FlowControl {
 public:
  virtual ~FlowControl() = default;
  virtual void JumpToLabel(const std::string& label) = 0;
  virtual void SkipFalseBranch() = 0;
  virtual void SkipToEnd() = 0;
  // An "Else If" is evaluated only when the false-branch scan stopped at it; reached by running
  // through a taken branch it ends that branch.
  virtual bool TakeElseIfFromScan() = 0;
  virtual void StartWizard() = 0;
  virtual void EndBlock() = 0;
  virtual bool WizardActive() const = 0;
  // The shown wizard dialog's result: "NEXT", "BACK" or "CANCEL" moves the wizard.
  virtual void DialogReturned(std::string_view result) = 0;
  // Ends the loop after the current command.
  virtual void EndLoop() = 0;
  // Shows PROGRESSTEXT and PROGRESS on the progress display.
  virtual void UpdateProgressDisplay() = 0;
};

// The command being carried out, as its handler sees it: its parameters read the way their
// kind asks for, its results stored by the engine's conventions, and the context.
class Command {
 public:
  Command(EngineContext& context, FlowControl& flow, std::size_t index);

  const std::string& Name() const { return name_; }
  std::size_t Index() const { return index_; }
  EngineContext& Context() { return context_; }
  Variables& Vars() { return context_.variables; }
  FlowControl& Flow() { return flow_; }

  // Parameter n, raw (n = 0: the identifier, also the translation key).
  const std::string& Raw(int n) const;
  // A text value: references expanded.
  std::string Text(int n) const;
  // A path, key, value name, file mask or command line: expanded, doubled backslashes collapsed.
  std::string Path(int n) const;
  // A file parameter expanded twice: once as text, once as a path.
  std::string TextPath(int n) const;
  // Raw: "TRUE" in any case or "-1".
  bool Bool(int n) const;
  // Raw decimal; an Error when the text is not a number.
  int Number(int n) const;
  // The name of a variable the command writes, raw.
  std::string ResultName(int n) const { return Raw(n); }
  // As ResultName for the commands that accept NAME and $NAME$ alike.
  std::string ResultNameOrReference(int n) const;
  // LANGUAGE is not empty.
  bool LanguageActive() const;
  // Parameter n translated while a language is active, not expanded.
  std::string TranslatedRaw(int n, int slot);
  // A visible name or description: its translation while a language is active, then expanded.
  std::string Translated(int n, int slot) { return Vars().Expand(TranslatedRaw(n, slot)); }

  // Creates the named variable (upper-cased, empty) when missing; nothing for an empty name.
  void CreateNamed(std::string_view name, std::string_view origin);
  // Writes a result into the named variable, first creating it (upper-cased, empty) when
  // missing. An empty name means no result is wanted. The origin defaults to the command
  // name + " Action".
  void StoreNamed(std::string_view name, std::string_view value,
                  std::optional<std::string_view> origin = std::nullopt);
  // As StoreNamed, the name read raw from parameter n.
  void Store(int n, std::string_view value, std::optional<std::string_view> origin = std::nullopt) {
    StoreNamed(ResultName(n), value, origin);
  }

 private:
  EngineContext& context_;
  FlowControl& flow_;
  std::size_t index_;
  const std::string& name_;
};

// The origin of a command's result assignments: the command name + " Action".
std::string ResultOrigin(std::string_view commandName);

// A script integer as the engine's conversions read it; Error "'x' is not a valid integer
// value" otherwise.
int ToIntegerOrError(const std::string& text);

// One built-in command of a family: its name (a catalogue name) and its handler. What else the
// engine knows about the name (scopes, results, marks) is in the catalogue.
struct CommandSpec {
  std::string name;
  std::function<void(Command&)> run;
};

// The handlers the dispatcher knows, by exact name. Families add their tables; tests may add
// commands of their own.
class CommandTable {
 public:
  void Add(std::span<const CommandSpec> family);
  void Add(CommandSpec spec);
  const CommandSpec* Find(std::string_view name) const;

 private:
  // Looked up by the view of the script's name on every command, without a copy.
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
  };
  std::unordered_map<std::string, CommandSpec, NameHash, std::equal_to<>> specs_;
};

}  // namespace zev
