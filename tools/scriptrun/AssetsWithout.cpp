/*
 * Makes a temporary copy of the resources and applies the script's assets-without and guide-step
 * changes to it. ResourceCopy::make collects those steps, copies the directory and hands each step
 * to apply. Depending on its words, apply removes a file, strips widgets from a layout, drops ui
 * text rows or appends tutorial rows; make then points resDir at the copy. The check functions vet
 * a step's words beforehand, guide-step lines take consecutive tutorial modules from
 * kFirstGuideModule, and the copy is deleted along with the object.
 */
#include "tools/scriptrun/AssetsWithout.h"

#include "tools/scriptrun/Runner.h"

#include "engine/support/VeJson.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace scriptrun {

namespace {

namespace fs = std::filesystem;

constexpr const char* kUiTextTable = "table/uitext.csv";
constexpr const char* kGuideTable = "table/newguide.csv";
// The tutorial modules of guide-step lines, one each, above those of the sample table.
constexpr int kFirstGuideModule = 100;
constexpr int kLastGuideModule = 256;
constexpr int kMaxGuideSteps = 255;

// True when the file opened and was read to its end, with its whole content in `text`.
bool readFile(const fs::path& path, std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream all;
    all << in.rdbuf();
    text = all.str();
    return static_cast<bool>(in) || in.eof();
}

bool writeFile(const fs::path& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}

// A path inside the resources: relative, and not climbing out of them.
bool insideResources(const std::string& name)
{
    // Rejects empty and absolute names and any ".." component, so "ui/../x" fails even though it
    // would resolve inside.
    const fs::path path(name);
    if (name.empty() || path.is_absolute())
        return false;
    for (const fs::path& part : path)
        if (part == "..")
            return false;
    return true;
}

// Removes every widget named `name` from the children lists under `node`; the count removed.
int removeWidgets(rapidjson::Value& node, const std::string& name, int depth)
{
    // Non-objects are skipped, and below depth 256 nothing is searched, which keeps the recursion
    // bounded.
    if (!node.IsObject() || depth > 256)
        return 0;
    auto children = node.FindMember("children");
    if (children == node.MemberEnd() || !children->value.IsArray())
        return 0;
    int removed = 0;
    rapidjson::Value& list = children->value;
    // i advances only when the child stays, because Erase shifts the next child into place i. A
    // removed widget's own children are not searched, and the node passed in is never removed
    // itself.
    for (rapidjson::SizeType i = 0; i < list.Size();) {
        rapidjson::Value& child = list[i];
        auto options = child.IsObject() ? child.FindMember("options") : child.MemberEnd();
        const bool named = child.IsObject() && options != child.MemberEnd() && options->value.IsObject() &&
                           options->value.HasMember("name") && options->value["name"].IsString() &&
                           name == options->value["name"].GetString();
        if (named) {
            list.Erase(list.Begin() + i);
            ++removed;
            continue;
        }
        removed += removeWidgets(child, name, depth + 1);
        ++i;
    }
    return removed;
}

bool withoutWidgets(const fs::path& file, const Step& step, std::string& error)
{
    std::string text;
    rapidjson::Document doc;
    if (!readFile(file, text) || !ve::veParseJson(doc, text.data(), text.size()) || !doc.IsObject() ||
        !doc.HasMember("widgetTree")) {
        error = step.args[0].text + " is not a layout file";
        return false;
    }
    rapidjson::Value& tree = doc["widgetTree"];
    // Every name must match at least once, or the step fails before anything is written; every
    // match of a name is removed.
    for (size_t i = 1; i < step.args.size(); ++i) {
        const std::string& name = step.args[i].text;
        if (removeWidgets(tree, name, 0) == 0) {
            error = step.args[0].text + " has no widget \"" + name + "\" to take away (its root stays)";
            return false;
        }
    }
    rapidjson::StringBuffer out;
    rapidjson::Writer<rapidjson::StringBuffer> writer(out);
    // The document is written back compact, without indentation.
    doc.Accept(writer);
    if (!writeFile(file, std::string(out.GetString(), out.GetSize()))) {
        error = "cannot write the copy of " + step.args[0].text;
        return false;
    }
    return true;
}

// The first field of a table line.
std::string firstField(const std::string& line)
{
    // Everything before the first comma, or the whole line when it has none.
    return line.substr(0, line.find(','));
}

bool withoutUiTexts(const fs::path& table, const Step& step, std::string& error)
{
    std::string text;
    if (!readFile(table, text)) {
        error = std::string("the resources have no ") + kUiTextTable;
        return false;
    }
    std::vector<std::string> keys;
    for (size_t i = 1; i < step.args.size(); ++i)
        keys.push_back(step.args[i].text);
    std::vector<bool> found(keys.size(), false);
    std::string kept;
    std::istringstream lines(text);
    std::string line;
    // A key that matches several lines drops them all, and a key given twice is found twice. Lines
    // go back with "\n" endings, so a last line without one gains it.
    while (std::getline(lines, line)) {
        bool drop = false;
        for (size_t k = 0; k < keys.size(); ++k)
            if (firstField(line) == keys[k])
                drop = found[k] = true;
        if (!drop)
            kept += line + "\n";
    }
    // A key missing from the table fails the step before the table is rewritten.
    for (size_t k = 0; k < keys.size(); ++k)
        if (!found[k]) {
            error = std::string(kUiTextTable) + " has no text \"" + keys[k] + "\" to take away";
            return false;
        }
    if (!writeFile(table, kept)) {
        error = std::string("cannot write the copy of ") + kUiTextTable;
        return false;
    }
    return true;
}

// A field the tutorial table's CSV holds as it is.
bool plainField(const std::string& text)
{
    // Empty text, or text with a comma, quote or line break, would spoil the appended CSV row, so
    // such words are refused.
    return !text.empty() && text.find_first_of(",\"\r\n") == std::string::npos;
}

int guideStepCount(const Step& step)
{
    // Without a third word the count is 1; atoi turns a non-number into 0, which checkGuideStep
    // rejects.
    return step.args.size() > 2 ? std::atoi(step.args[2].text.c_str()) : 1;
}

// COUNT finger steps of tutorial module `module` on the widget, one after another: step n is
// shown while it is not done, so each press of a guided button brings the next.
bool withGuideSteps(const fs::path& table, const Step& step, int module, std::string& error)
{
    std::string text;
    if (!readFile(table, text)) {
        error = std::string("the resources have no ") + kGuideTable;
        return false;
    }
    // Appended rows must start on a fresh line.
    if (!text.empty() && text.back() != '\n')
        text += '\n';
    const std::string& screen = step.args[0].text;
    const std::string& widget = step.args[1].text;
    const std::string m = std::to_string(module);
    for (int n = 1; n <= guideStepCount(step); ++n) {
        // Row ids are module * 1000 + n, so module 100 with COUNT 2 adds rows 100001 and 100002; n
        // is also written into two fields next to the module number.
        const std::string id = std::to_string(module * 1000 + n);
        const std::string k = std::to_string(n);
        text += id + ",0," + screen + ",1,0," + m + "," + k + ",2," + widget + ",0,0,0," + m + "," + k + ",nil,nil\n";
    }
    if (!writeFile(table, text)) {
        error = std::string("cannot write the copy of ") + kGuideTable;
        return false;
    }
    return true;
}

bool apply(const fs::path& copy, const Step& step, int& guideModule, std::string& error)
{
    // Each guide-step takes the next module number, in script order.
    if (step.command == "guide-step")
        return withGuideSteps(copy / kGuideTable, step, guideModule++, error);
    const std::string& what = step.args[0].text;
    if (what == "uitext")
        return withoutUiTexts(copy / kUiTextTable, step, error);
    const fs::path file = copy / what;
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) {
        error = "the resources have no file " + what;
        return false;
    }
    // Widget names after the file make this a layout edit; a bare file is deleted from the copy.
    if (step.args.size() > 1)
        return withoutWidgets(file, step, error);
    if (!fs::remove(file, ec)) {
        error = "cannot take " + what + " out of the copy";
        return false;
    }
    return true;
}

} // namespace

bool checkAssetsWithout(const Step& step, std::string& error)
{
    if (step.args.empty()) {
        error = "say what goes: a FILE, a FILE and its WIDGETs, or uitext and its KEYs";
        return false;
    }
    if (step.args[0].text == "uitext") {
        if (step.args.size() < 2) {
            error = "uitext needs the keys to take away";
            return false;
        }
        return true;
    }
    if (!insideResources(step.args[0].text)) {
        error = "\"" + step.args[0].text + "\" is not a path inside the resources";
        return false;
    }
    return true;
}

bool checkGuideStep(const Step& step, std::string& error)
{
    // Exactly two or three words: the screen, the widget and, optionally, the count.
    if (step.args.size() < 2 || step.args.size() > 3) {
        error = "say the screen (its root's name), the widget and, if more than one, how many steps";
        return false;
    }
    for (size_t i = 0; i < 2; ++i)
        if (!plainField(step.args[i].text)) {
            error = "\"" + step.args[i].text + "\" cannot stand in the tutorial table";
            return false;
        }
    const int count = guideStepCount(step);
    // The count must read back exactly: "3" passes, while "03", "3x", "0" and anything above
    // kMaxGuideSteps fail.
    if (count < 1 || count > kMaxGuideSteps || (step.args.size() > 2 && step.args[2].text != std::to_string(count))) {
        error = "the count of steps is a number from 1 to " + std::to_string(kMaxGuideSteps);
        return false;
    }
    return true;
}

ResourceCopy::~ResourceCopy()
{
    // Nothing to remove when no copy was made; errors during removal are ignored.
    if (m_dir.empty())
        return;
    std::error_code ec;
    fs::remove_all(m_dir, ec);
}

bool ResourceCopy::make(const std::vector<Step>& steps, std::string& resDir, std::string& error)
{
    const size_t firstGame = Runner::firstGameStep(steps);
    std::vector<const Step*> changes;
    int guideSteps = 0;
    // Only assets-without and guide-step steps are gathered, in script order, and each must stand
    // at or before the first game step.
    for (size_t i = 0; i < steps.size(); ++i) {
        if (steps[i].command != "assets-without" && steps[i].command != "guide-step")
            continue;
        if (i > firstGame) {
            error = steps[i].where() + ": " + steps[i].command + " comes before the game starts";
            return false;
        }
        // With modules 100 to 256, at most 157 guide-step lines fit: the 158th would need module
        // 257.
        if (steps[i].command == "guide-step" && kFirstGuideModule + guideSteps++ > kLastGuideModule) {
            error = steps[i].where() + ": more guide-step lines than tutorial modules";
            return false;
        }
        changes.push_back(&steps[i]);
    }
    // Without changes, resDir keeps naming the original resources and no temporary directory is
    // made.
    if (changes.empty())
        return true;

    std::error_code ec;
    fs::path temp = fs::temp_directory_path(ec);
    if (ec)
        temp = "/tmp";
    // mkdtemp replaces the trailing XXXXXX in place, so the pattern string becomes the created
    // path.
    std::string pattern = (temp / "velm_script_res_XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        error = "cannot make a temporary directory for the copy of the resources";
        return false;
    }
    // m_dir is set before the copy is made, so the destructor also removes a partial copy left by
    // a later failure.
    m_dir = pattern;
    const fs::path copy = fs::path(m_dir) / "res";
    fs::copy(resDir, copy, fs::copy_options::recursive, ec);
    if (ec) {
        error = "cannot copy " + resDir + ": " + ec.message();
        return false;
    }
    int guideModule = kFirstGuideModule;
    for (const Step* step : changes)
        if (!apply(copy, *step, guideModule, error)) {
            error = step->where() + ": " + error;
            return false;
        }
    // resDir is changed only after every step has been applied.
    resDir = copy.string();
    return true;
}

} // namespace scriptrun
