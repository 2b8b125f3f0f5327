/*
 * Builds, as plain strings, what an installer transaction is handed: the property command line,
 * the media package path, the hand-off file lines, the error text, and the SQL statements that
 * edit the package's Property, Shortcut and ProgId tables. Each result depends only on its
 * arguments; expandPath is the one outside call.
 */
#include "setup/install/install_plan.h"

#include "setup/engine/variables.h"

namespace zev::install {
namespace {

// Only wraps the text; quotes inside it are not escaped.
std::string Quoted(const std::string& text, bool quote) { return quote ? "\"" + text + "\"" : text; }

// Chosen by what is there already and what the run wants.
std::string InstallPrefix(const CommandLineInputs& in) {
  const bool advertise = in.kind == TransactionKind::Advertise;
  // For an installed product that is not being advertised, an advertised-marker cache adds every
  // feature locally and clears ADVERTISE, and otherwise everything is reinstalled. Advertising an
  // installed product also reinstalls. A product not yet installed gets ADVERTISE=ALL or
  // ADDLOCAL=ALL.
  if (in.productInstalled && !advertise)
    return in.advertisedMarker ? "ADDLOCAL=ALL ADVERTISE=\"\" " : "REINSTALL=ALL REINSTALLMODE=vomus ";
  if (in.productInstalled) return "REINSTALL=ALL REINSTALLMODE=vomus ";
  return advertise ? "ADVERTISE=ALL " : "ADDLOCAL=ALL ";
}

}  // namespace

std::string InstallerCommandLine(const CommandLineInputs& in) {
  // Every item ends with a blank so pieces join directly. For example, a new per-machine install
  // with rollback disabled starts "ADDLOCAL=ALL ALLUSERS=1 DISABLEROLLBACK=1 ARPSYSTEMCOMPONENT=1
  // " and ends "REBOOT=R ".
  std::string line = in.allUsers ? "ALLUSERS=1 " : "ALLUSERS=\"\" ";
  if (in.disableRollback) line += "DISABLEROLLBACK=1 ";
  if (in.disableRestartManager) line += "MSIRESTARTMANAGERCONTROL=Disable ";
  switch (in.kind) {
    case TransactionKind::Patch: {
      const std::string source = Quoted(in.sourceFolder, in.quoteData);
      // A patch puts ADDLOCAL=ALL first and the patch source in both SRCDIR and SRCDIREX. It gets
      // none of the ARP, SOURCELIST, MEDIAPACKAGEPATH or REBOOT items.
      return "ADDLOCAL=ALL " + line + "SRCDIR=" + source + " SRCDIREX=" + source + " ";
    }
    case TransactionKind::Install:
    case TransactionKind::Advertise:
      line += "ARPSYSTEMCOMPONENT=1 ARPNOREMOVE=1 ARPNOMODIFY=1 ARPNOREPAIR=1 ARPINSTALLLOCATION=\"" +
              in.installLocation + "\" ";
      // The install prefix goes in front, after the ARP items have been appended.
      line = InstallPrefix(in) + line;
      break;
    case TransactionKind::Remove:
      line = "REMOVE=ALL " + line;
      // On a non-NT system a removal stops after REMOVE=ALL and the common items.
      if (!in.ntFamily) return line;
      break;
  }
  line += "SRCDIR=" + Quoted(in.dataFolder, in.quoteData) + " ";
  // Data and package folders are joined with ";" and quoted together when either one kept a blank.
  line += "SOURCELIST=" + Quoted(in.dataFolder + ";" + in.packageFolder, in.quoteData || in.quotePackage) + " ";
  line += "MEDIAPACKAGEPATH=" + Quoted(in.mediaPackagePath, in.quoteData) + " ";
  return line + "REBOOT=R ";
}

std::string MediaPackagePath(std::string_view dataFolder) {
  std::string folder(dataFolder);
  while (!folder.empty() && folder.back() == '\\') folder.pop_back();
  const std::size_t cut = folder.find_last_of('\\');
  std::string parent = cut == std::string::npos ? std::string() : folder.substr(0, cut + 1);
  if (parent.size() >= 2 && parent[1] == ':') parent.erase(0, 2);
  return parent;
}

std::vector<std::string> HandoffLines(const HandoffInputs& in,
                                      const std::function<std::string(std::string_view)>& expandPath) {
  // "SourceDir" is the first entry's name. Its value, the patch source or the data folder, and the
  // SRCDIREX or MEDIAPACKAGEPATH value go in as given; only property and variable values pass
  // through expandPath.
  std::vector<std::string> lines{"SourceDir"};
  auto entry = [&lines](std::string name, std::string value) {
    lines.push_back(std::move(name));
    lines.push_back(std::move(value));
    lines.emplace_back("$ex");
  };
  if (in.patch) {
    lines.push_back(in.sourceFolder);
    lines.emplace_back("$ex");
    entry("SRCDIREX", in.sourceFolder);
  } else {
    lines.push_back(in.dataFolder);
    lines.emplace_back("$ex");
    entry("MEDIAPACKAGEPATH", in.mediaPackagePath);
  }
  // i + 1 < size drops a trailing name that has no value.
  for (std::size_t i = 0; i + 1 < in.runProperties.size(); i += 2)
    entry(in.runProperties[i], expandPath(in.runProperties[i + 1]));
  for (std::size_t i = 0; i + 1 < in.variables.size(); i += 2)
    if (!IsReservedInstallerProperty(in.variables[i])) entry(in.variables[i], expandPath(in.variables[i + 1]));
  return lines;
}

std::string TrimmedSystemMessage(std::string text) {
  while (!text.empty() && (static_cast<unsigned char>(text.back()) <= ' ' || text.back() == '.')) text.pop_back();
  return text;
}

std::string TransactionErrorText(const std::string& systemText, const std::string& lastInstallerMessage,
                                 const std::string& generalFailure) {
  std::string text = !systemText.empty() ? systemText : !lastInstallerMessage.empty() ? lastInstallerMessage : generalFailure;
  // "Access denied." becomes "Access denied", while "Error 5. See log." keeps its last period
  // because it has another.
  if (!text.empty() && text.back() == '.' && text.find('.') == text.size() - 1) text.pop_back();
  return text;
}

std::string PackagePropertyValue(std::string_view value) {
  // Markers become CR LF before apostrophes are replaced: "it's$NEWLINE$ok" gives "it$QUOTE$s", CR
  // LF, "ok".
  const std::string lines = TextToNewlines(value);
  std::string written;
  written.reserve(lines.size());
  for (char c : lines) {
    if (c == '\'') written += "$QUOTE$";
    else written += c;
  }
  return written;
}

std::vector<std::string> PropertyStatements(const std::string& name, const std::string& value) {
  // Run in order, the pair leaves the row holding the value whether or not it existed. Name and
  // value sit between apostrophes as given.
  return {"INSERT INTO `Property` ( `Property` , `Value` ) VALUES ( '" + name + "' , '" + value + "' )",
          "UPDATE `Property` SET `Value`='" + value + "' WHERE `Property`='" + name + "'"};
}

std::vector<std::string> RenameStatements(const std::vector<RenameTriple>& shortcuts,
                                          const std::vector<RenameTriple>& progIds) {
  std::vector<std::string> statements;
  for (const RenameTriple& row : shortcuts) {
    statements.push_back("UPDATE `Shortcut` SET `Name`='" + row.name + "' WHERE `Directory_`='" + row.key + "'");
    statements.push_back("UPDATE `Shortcut` SET `Description`='" + row.description + "' WHERE `Directory_`='" +
                         row.key + "'");
  }
  // Each ProgId's description is updated while the old ProgId still matches, and only then is the
  // ProgId renamed. The reverse order would find no row for the description.
  for (const RenameTriple& row : progIds) {
    statements.push_back("UPDATE `ProgId` SET `Description`='" + row.description + "' WHERE `ProgId`='" + row.key +
                         "'");
    statements.push_back("UPDATE `ProgId` SET `ProgId`='" + row.name + "' WHERE `ProgId`='" + row.key + "'");
  }
  return statements;
}

}  // namespace zev::install
