/*
 * Checks a script before it runs and records what the runner needs from it: upper-cased label
 * names and one mark per command. CompilePass works in fixed stages: it resets the symbols and
 * declares the predefined names, checks block nesting, collects labels, declares persistent
 * variables, walks the commands in script order checking each and declaring what it writes, and
 * finally checks wizard loops. The first failure stops the pass. Because declarations follow
 * script order, a command may read only predefined or persistent variables and those declared by
 * earlier commands. CompileScript turns the pass's outcome into a CompileResult.
 */
#include "setup/engine/compile_script.h"

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "setup/engine/catalogue.h"
#include "setup/engine/variables.h"
#include "setup/platform/text_util.h"

namespace zev {

namespace {

// Declared before the checks, so that scripts may read the engine's own variables anywhere.
constexpr std::string_view kPredefinedNames[] = {
    "VORN_COMPRESSCACHE", "VORN_DISABLEROLLBACK", "VORN_DISABLEVISTARESTARTMANAGER", "VORNLOGO",
    "TIME", "DATE", "NEWINSTANCE", "SELECTED", "WINDOWHANDLE", "EXEDIR", "EXEFILE",
    "UNINSTALLLINK", "ENGINECACHE", "COPYWEBLOCK", "ABORT", "SILENT", "LOGGED", "CMDLINE",
    "REBOOTNOW", "SFXPATH", "SFXFILE", "LASTERROR", "PROGRESSMODE", "PROGRESSTEXT", "PROGRESS",
    "LICENSE", "USERNAME", "USERCOMPANY", "REBOOTCOMPUTER", "RUNAPP", "WIZARD", "VERSION",
    "TARGETDIR", "STARTMENU", "ADVERTISE", "ALLUSERS", "COMPLETE", "MINIMUM", "PERSONALIZED",
    "MODIFY", "REPAIR", "REMOVE", "DATADIR", "PRODUCTCODE", "REVISIONCODE", "ROOTDIR",
    "MAINTENANCE", "NEWLINE", "NEEDSUPGRADE", "TITLE", "COMPANY", "TEMPDIR", "SUPPORTDIR",
    "MSIFILE", "LANGUAGE"};

// A failed check: the offending command's index, or kUnbalancedEndIndex, and the message to
// report.
struct Failure {
  int index;
  std::string message;
};
using Outcome = std::optional<Failure>;

Failure At(std::size_t index, std::string message) {
  // Narrowed to int to fit CompileResult::index.
  return {static_cast<int>(index), std::move(message)};
}

class CompilePass {
 public:
  CompilePass(const ScriptLists& script, CompileSymbols& symbols, const ExpressionCheck& check,
              CompileResult& result)
      : script_(script), symbols_(symbols), expressionPassesCheck_(check), result_(result) {}

  // The order matters: labels must be collected before "GoTo Label" is checked, and persistent
  // variables declared before any command reads them.
  Outcome Run() {
    symbols_.Clear();
    for (auto name : kPredefinedNames) symbols_.Declare(name);
    if (auto failure = CheckNesting()) return failure;
    if (auto failure = CollectLabels()) return failure;
    DeclarePersistentVariables();
    if (auto failure = CheckCommands()) return failure;
    return CheckWizardLoops();
  }

 private:
  const std::string& Name(std::size_t i) const { return script_.CommandNames[i]; }
  const std::string& Parameter(std::size_t i, int n) const { return script_.GetParameter(i, n); }

  Outcome CheckNesting() {
    long depth = 0, openers = 0, closers = 0;
    for (std::size_t i = 0; i < script_.CommandCount(); ++i) {
      // Only enabled commands count here. "Else If" leaves the depth unchanged.
      if (!script_.IsEnabled(i)) continue;
      const std::string& name = Name(i);
      if (name == "If" || name == "Wizard Loop") {
        ++depth;
        ++openers;
      } else if (name == "End") {
        --depth;
        ++closers;
      } else if (name == "Label" && depth != 0) {
        // Also rejected when surplus "End" commands have made the depth negative.
        return At(i, "LABEL statements cannot be nested inside loops/conditionals");
      }
    }
    // Balance is judged only by the totals, so an "End" before its opener, as in End followed by
    // If, passes this check.
    if (closers < openers) return Failure{kUnbalancedEndIndex, "Insufficient END statements"};
    if (closers > openers) return Failure{kUnbalancedEndIndex, "Too many END statements"};
    return std::nullopt;
  }

  // Every command named "Label", enabled or not: a disabled one is stored as "Comment" anyway.
  Outcome CollectLabels() {
    for (std::size_t i = 0; i < script_.CommandCount(); ++i) {
      // Disabled commands are not skipped here.
      if (Name(i) != "Label") continue;
      const std::string& written = Parameter(i, 1);
      std::string label = ToUpperAscii(written);
      // Labels collide ignoring ASCII case: "Start" after "START" is reported with its written
      // spelling.
      if (!labels_.insert(label).second) return At(i, "LABEL re-defined: " + written);
      result_.LabelTable.push_back(std::move(label));
    }
    return std::nullopt;
  }

  // Persistent variables are restored from earlier runs, so they count as defined everywhere.
  void DeclarePersistentVariables() {
    for (std::size_t i = 0; i < script_.CommandCount(); ++i) {
      // Disabled commands are included too, since IsEnabled is not consulted.
      if (Name(i) != "Set Variable") continue;
      SetVariableTarget target = SplitPersistenceMarker(Parameter(i, 1));
      if (target.persistent) symbols_.Declare(ToUpperAscii(target.name));
    }
  }

  Outcome CheckCommands() {
    auto& marks = result_.CommandMarks;
    for (std::size_t i = 0; i < script_.CommandCount(); ++i) {
      // A mark is pushed for every command, disabled ones included, so CommandMarks stays aligned
      // with command indices up to the point of failure; disabled commands stay SKIP.
      marks.emplace_back(kMarkSkip);
      if (!script_.IsEnabled(i)) continue;
      const std::string& name = Name(i);
      // The result of "Evaluate Expression" (parameter 2) is declared before its check, and the
      // name-based Declare skips it, so it is declared only once.
      if (name == "Evaluate Expression") Declare(i, 2);
      if (auto failure = CheckCommand(i, name)) return failure;
      Declare(i, name);
      // Only enabled commands that passed their check are marked FALSE.
      if (ChangesInstallation(name)) marks.back() = kMarkNotRun;
    }
    return std::nullopt;
  }

  Outcome CheckCommand(std::size_t i, const std::string& name) {
    if (name == "Web Media Block") {
      const std::string& blockName = Parameter(i, 1);
      // Only the file-name part is checked.
      auto nameStart = blockName.find_last_of("\\:");
      // For "C:\setup\data.cab" the last backslash gives "data.cab"; with no backslash or colon
      // the whole name is checked, so a forward slash is rejected anywhere.
      auto fileName = std::string_view(blockName).substr(nameStart == std::string::npos ? 0 : nameStart + 1);
      if (fileName.find_first_of("\\/:*?\"<>|") != std::string_view::npos)
        return At(i, "Web Media Block name must be a legal file name");
      // An empty block name is accepted without any URL.
      if (!blockName.empty() && Parameter(i, 2).empty())
        return At(i, "Web Media Block must have at least one download URL");
    } else if (name == "Is MSI Setup Installed") {
      if (Parameter(i, 2).empty()) return At(i, "Variable required");
    } else if (name == "Delete Files") {
      if (!IsTrue(Parameter(i, 3)) && !IsTrue(Parameter(i, 4)))
        return At(i, "At least one delete mode must be selected");
    } else if (name == "Install Files") {
      if (Parameter(i, 3).empty())
        return At(i,
                  "A target folder must be specified for files that are being installed.\r"
                  "The value $TARGETDIR$ represents the destination folder chosen by the user.");
    } else if (name == "Convert Path" || name == "Convert Case" || name == "Extract Path" ||
               name == "Replace String") {
      const std::string& variable = Parameter(i, 1);
      // The raw parameter is looked up as a plain name.
      if (!symbols_.Exists(variable)) return At(i, "Variable not defined: " + variable);
    } else if (name == "Evaluate Expression") {
      if (!expressionPassesCheck_(Parameter(i, 1)))
        return At(i,
                  "Syntax error in expression. Please review the help topic \"Evaluate "
                  "Expression\" for the correct syntax.");
    } else if (name == "Check Disk Space") {
      if (Parameter(i, 1).empty()) return At(i, "Variable required");
    } else if (name == "Find All Files") {
      if (Parameter(i, 4).empty()) return At(i, "Variable required");
    } else if (name == "GoTo Label") {
      const std::string& label = Parameter(i, 1);
      if (labels_.count(ToUpperAscii(label)) == 0) return At(i, "LABEL undefined: " + label);
    } else if (name == "If" || name == "Else If") {
      const std::string& variable = Parameter(i, 1);
      if (variable.empty()) return At(i, "Variable required");
      const std::string& value = Parameter(i, 3);
      // The value (parameter 3) is checked before the variable, so when both are undefined the
      // value is the one reported.
      if (!MayBeLiteral(value)) return At(i, "Variable not defined: " + value);
      if (!NamesDefinedVariable(variable)) return At(i, "Variable not defined: " + variable);
    } else if (name == "Display Dialog") {
      if (Parameter(i, 1).empty()) return At(i, "Dialog name not specified");
      const std::string& variable = Parameter(i, 4);
      // The result variable is optional; when given it must already be defined.
      if (!variable.empty() && !NamesDefinedVariable(variable))
        return At(i, "Variable not defined: " + variable);
    }
    return std::nullopt;
  }

  // $NAME$ with NAME defined, or, written otherwise, itself a defined name.
  bool NamesDefinedVariable(std::string_view text) const {
    return symbols_.Exists(VariableNameOf(text));
  }

  // Anything but a $NAME$ whose NAME is undefined.
  bool MayBeLiteral(std::string_view text) const {
    std::string name = StripReference(text);
    return name.empty() || symbols_.Exists(name);
  }

  void Declare(std::size_t i, int parameter) { symbols_.Declare(ToUpperAscii(Parameter(i, parameter))); }

  void Declare(std::size_t i, const std::string& name) {
    if (name == "Set Variable") {
      // Only the part before the persistence marker is declared, upper-cased.
      symbols_.Declare(ToUpperAscii(SplitPersistenceMarker(Parameter(i, 1)).name));
      return;
    }
    if (name == "Evaluate Expression") return;  // declared before its check
    // Names outside the catalogue declare nothing, and an empty result parameter declares nothing
    // because the symbols ignore the empty name.
    if (const CatalogueEntry* entry = FindInCatalogue(name))
      for (int parameter : entry->results) Declare(i, parameter);
  }

  // A "Wizard Loop" holds only dialogs up to its "End"; comments may stay in between.
  Outcome CheckWizardLoops() const {
    bool inside = false;
    for (std::size_t i = 0; i < script_.CommandCount(); ++i) {
      if (!script_.IsEnabled(i)) continue;
      const std::string& name = Name(i);
      if (!inside) {
        // Loops are not nested: after "Wizard Loop" any enabled command other than "End", the
        // dialog and the two comment kinds fails, including another "Wizard Loop" or an "If".
        inside = name == "Wizard Loop";
      } else if (name == "End") {
        inside = false;
      } else if (name != "Display Dialog" && name != "Comment" && name != "Ignore") {
        return At(i, "Statements other than DISPLAY DIALOG not allowed inside WIZARD LOOP");
      }
    }
    return std::nullopt;
  }

  const ScriptLists& script_;
  CompileSymbols& symbols_;
  const ExpressionCheck& expressionPassesCheck_;
  CompileResult& result_;
  std::unordered_set<std::string> labels_;
};

}  // namespace

CompileResult CompileScript(const ScriptLists& script, CompileSymbols& symbols,
                            const ExpressionCheck& expressionPassesCheck) {
  CompileResult result;
  // At most one mark per command is added.
  result.CommandMarks.reserve(script.CommandCount());
  // The pass writes labels and marks straight into result, so a failed result keeps what was
  // gathered before the failure.
  if (auto failure = CompilePass(script, symbols, expressionPassesCheck, result).Run()) {
    result.index = failure->index;
    result.message = std::move(failure->message);
  } else {
    result.message = kCompiledSuccessfully;
  }
  return result;
}

LabelTable BuildLabelTable(const ScriptLists& script) {
  LabelTable table;
  for (std::size_t i = 0; i < script.CommandCount(); ++i) {
    // A later label of the same name does not replace the first (only a script that skipped
    // the compile pass can have one).
    if (script.CommandNames[i] == "Label") table.emplace(ToUpperAscii(script.GetParameter(i, 1)), i);
  }
  return table;
}

bool ChangesInstallation(std::string_view commandName) {
  const CatalogueEntry* entry = FindInCatalogue(commandName);
  // Names outside the catalogue never count as changing the installation.
  return entry && entry->changesInstallation;
}

SetVariableTarget SplitPersistenceMarker(std::string_view parameter) {
  // Only the first marker splits the text; the flag must be exactly "TRUE", so NAME followed by
  // the marker and "true" gives NAME, not persistent.
  auto marker = parameter.find(kPersistenceMarker);
  if (marker == std::string_view::npos) return {std::string(parameter), false};
  return {std::string(parameter.substr(0, marker)),
          parameter.substr(marker + kPersistenceMarker.size()) == "TRUE"};
}

}  // namespace zev
