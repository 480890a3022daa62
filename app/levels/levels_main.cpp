// buzzline-levels: checks that every level's stored solution wins and a useless line loses,
// renders the hint pictures from the solutions, and converts the level tables between JSON
// and spreadsheets.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/levels/levels_attempt.h"
#include "app/levels/levels_lines.h"
#include "app/levels/levels_report.h"
#include "app/levels/levels_tables.h"
#include "engine/core/log.h"
#include "engine/core/files.h"
#include "game/core/ExcelToJson.h"
#include "game/core/JsonToExcel.h"

namespace fs = std::filesystem;

namespace {

// An unset pack or level means all of them. The default of 20 seeds is the smallest count at which
// allowedFailures forgives one run. A zero `at` asks for the frame on which the battle starts.
struct Options {
    std::string command;
    std::optional<int> pack, level;
    int seeds = 20;
    bool verbose = false;
    std::string out;
    std::string data;
    double at = 0;
};

int usage() {
    std::cerr
        << "usage: buzzline-levels verify [--pack P] [--level N] [--seeds K] [--verbose]\n"
           "       buzzline-levels render-tips [--pack P] [--level N] [--out DIR] [--at SECONDS]\n"
           "       buzzline-levels to-xlsx | from-xlsx\n"
           "       (every command takes --data DIR, the shipped data folder)\n";
    // Misuse exits with 2, apart from the 1 of a failed check or conversion.
    return 2;
}

// The whole text has to be a number: "12a" leaves a rest and is refused, and so is an empty
// string. The upper bound also catches values strtol clamps on overflow and keeps the cast to int
// in range.
std::optional<int> number(const char* text) {
    char* end = nullptr;
    long v = std::strtol(text, &end, 10);
    if (!*text || *end || v < 0 || v > 100000) return std::nullopt;
    return static_cast<int>(v);
}

std::optional<Options> parse(int argc, char** argv) {
    if (argc < 2) return std::nullopt;
    Options o;
    // Stored unchecked; main compares it with the known commands.
    o.command = argv[1];
    for (int i = 2; i < argc; ++i) {
        std::string a = argv[i];
        // Steps i past the value so that the loop does not read it as an option; null when the
        // option is the last argument.
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (a == "--verbose") {
            o.verbose = true;
        } else if (a == "--pack" || a == "--level" || a == "--seeds") {
            const char* v = value();
            auto n = v ? number(v) : std::nullopt;
            if (!n) return std::nullopt;
            if (a == "--pack") {
                if (*n > 2) return std::nullopt;
                o.pack = n;
            } else if (a == "--level") {
                if (*n < 1) return std::nullopt;
                o.level = n;
            } else {
                if (*n < 1) return std::nullopt;
                o.seeds = *n;
            }
        } else if (a == "--at") {
            const char* v = value();
            char* end = nullptr;
            o.at = v ? std::strtod(v, &end) : -1;
            // The null test has to come first, because `end` is only set when there was a value to
            // convert. A time past the battle limit is refused, as the attempt gives up before
            // reaching it.
            if (!v || *end || o.at < 0 || o.at > kBattleLimit) return std::nullopt;
        } else if (a == "--out" || a == "--data") {
            const char* v = value();
            if (!v) return std::nullopt;
            (a == "--out" ? o.out : o.data) = v;
        } else {
            return std::nullopt;
        }
    }
    return o;
}

// A file that cannot be read looks the same as an empty one, and callers report both as missing.
std::string readFile(const std::string& path) { return eng::readFile(path).value_or(""); }

const char* outcomeName(const AttemptResult& r) {
    switch (r.outcome) {
        case AttemptResult::Outcome::Won:
            return "won";
        case AttemptResult::Outcome::Lost:
            return "lost";
        default:
            // Separates a battle that ran out of time from a line that never started one.
            return r.battleStarted ? "undecided" : "no battle";
    }
}

// The levels to work on: every level of the chosen packs, or the one chosen.
struct Target {
    int pack, level;
    // Points into the tables owned by main, so that vector must outlive the targets and must not
    // grow while they are in use.
    std::vector<checkT> const* table;
};

// Ordered by pack, then level. A level above a pack's count selects nothing there, so the result
// can be empty.
std::vector<Target> targets(const Options& o, const std::vector<std::vector<checkT>>& tables) {
    std::vector<Target> out;
    for (int p = 0; p < 3; ++p) {
        if (o.pack && *o.pack != p) continue;
        int count = levelCount(tables[static_cast<size_t>(p)]);
        for (int l = 1; l <= count; ++l)
            if (!o.level || *o.level == l) out.push_back({p, l, &tables[static_cast<size_t>(p)]});
    }
    return out;
}

// Writes `problem` only on failure; on success the caller's text is left as it was.
std::optional<DrawnLine> loadSolution(const std::string& data, int pack, int level,
                                      std::string& problem) {
    std::string path = solutionPath(data, pack, level);
    std::string text = readFile(path);
    if (text.empty()) {
        problem = "no solution at " + path;
        return std::nullopt;
    }
    std::string error;
    auto line = parseDrawnLine(text, error);
    if (!line) problem = path + ": " + error;
    return line;
}

// Plays the stored solution and the useless line once per seed and counts how often each behaves
// as expected. Returning early leaves `problem` set, which is enough for passes() to fail the
// level.
LevelVerdict verifyLevel(const Options& o, const Target& t) {
    LevelVerdict v;
    v.pack = t.pack;
    v.level = t.level;
    auto solution = loadSolution(o.data, t.pack, t.level, v.problem);
    auto useless = uselessLine(levelProps(*t.table, t.level));
    // A missing solution is reported ahead of a missing corner when both apply.
    if (!useless && v.problem.empty()) v.problem = "no empty corner for the useless line";
    if (!solution || !useless) return v;
    for (int s = 1; s <= o.seeds; ++s) {
        // Both attempts share this setup and seed, so only the line differs between them.
        AttemptSetup a{.pack = t.pack,
                       .level = t.level,
                       .line = *solution,
                       .seed = static_cast<unsigned long long>(s)};
        AttemptResult win = runAttempt(a);
        a.line = *useless;
        AttemptResult lose = runAttempt(a);
        // One attempt that could not be run ends the level, since more seeds could not make it
        // pass.
        if (!win.problem.empty() || !lose.problem.empty()) {
            v.problem = win.problem.empty() ? lose.problem : win.problem;
            return v;
        }
        ++v.solutionRuns;
        ++v.uselessRuns;
        if (win.outcome == AttemptResult::Outcome::Won) ++v.solutionWins;
        // In the bee pack nothing may wake the hives: the level must run out of time.
        bool uselessLost =
            lose.outcome == AttemptResult::Outcome::Lost && (t.pack != 1 || lose.mostBees == 0);
        // In pack 1 a loss with even one bee seen still counts as a run but not as a loss, so it
        // uses up the allowance.
        if (uselessLost) ++v.uselessLosses;
        if (o.verbose)
            std::fprintf(stderr,
                         "pack %d level %d seed %d: solution %s at %.2f s (%d bees), "
                         "useless %s at %.2f s (%d bees)\n",
                         t.pack, t.level, s, outcomeName(win), win.battleSeconds, win.mostBees,
                         outcomeName(lose), lose.battleSeconds, lose.mostBees);
    }
    return v;
}

int verify(const Options& o, const std::vector<std::vector<checkT>>& tables) {
    std::vector<LevelVerdict> verdicts;
    for (const Target& t : targets(o, tables)) verdicts.push_back(verifyLevel(o, t));
    std::cout << formatTable(verdicts);
    // An empty selection, for example a level number above the last one, must not count as
    // success.
    bool ok = !verdicts.empty();
    for (const auto& v : verdicts) ok = ok && passes(v);
    return ok ? 0 : 1;
}

// Renders one picture per target and carries on after a failure, so a single run lists every level
// that lacks one.
int renderTips(const Options& o, const std::vector<std::vector<checkT>>& tables) {
    std::string outDir = o.out.empty() ? o.data + "/art/tips" : o.out;
    int failed = 0, written = 0;
    for (const Target& t : targets(o, tables)) {
        std::string problem;
        auto solution = loadSolution(o.data, t.pack, t.level, problem);
        fs::path file =
            fs::path(outDir) / std::to_string(t.pack) / (std::to_string(t.level) + ".png");
        if (solution) {
            // The error code version does not throw, so a folder that cannot be made does not stop
            // the remaining levels.
            std::error_code ec;
            fs::create_directories(file.parent_path(), ec);
            // By default the moment the line is finished: it still shows where it was drawn.
            AttemptSetup a{.pack = t.pack,
                           .level = t.level,
                           .line = *solution,
                           .seed = 1,
                           .picture = file.string(),
                           .pictureAt = o.at,
                           .width = 375,
                           .height = 667};
            AttemptResult r = runAttempt(a);
            // runAttempt reports no problem of its own when the battle never starts, yet no
            // picture is taken then, so that case is named here.
            if (!r.battleStarted && r.problem.empty())
                problem = "the line did not start the battle";
            if (!r.problem.empty()) problem = r.problem;
        }
        if (problem.empty()) {
            ++written;
        } else {
            ++failed;
            std::cerr << "pack " << t.pack << " level " << t.level << ": " << problem << "\n";
        }
    }
    std::cout << written << " pictures written to " << outDir << ", " << failed << " missing\n";
    return failed ? 1 : 0;
}

// The --out folder replaces only the destination; the tables are still read from the data folder.
// Stops at the first unreadable table and leaves the workbooks already written in place.
int toXlsx(const Options& o) {
    std::string dir = o.out.empty() ? o.data + "/Data/Excel" : o.out;
    fs::create_directories(dir);
    for (const std::string& name : tableNames()) {
        std::string json = readFile(o.data + "/Data/Json/" + name + ".json");
        if (json.empty()) {
            std::cerr << "cannot read the table " << name << "\n";
            return 1;
        }
        JsonToExcel::WriteExcel(json, dir + "/" + name + ".xlsx");
        std::cout << "wrote " << dir << "/" << name << ".xlsx\n";
    }
    return 0;
}

int fromXlsx(const Options& o) {
    // ReadExcel is given only a table name, so both folders have to be set before the loop.
    ExcelToJson::excelPath = o.data + "/Data/Excel";
    ExcelToJson::jsonPath = o.out.empty() ? o.data + "/Data/Json" : o.out;
    fs::create_directories(ExcelToJson::jsonPath);
    for (const std::string& name : tableNames()) {
        // An empty result is taken as a failed conversion, and the tables after it are not tried.
        if (ExcelToJson::ReadExcel(name).empty()) {
            std::cerr << "cannot convert " << name << ".xlsx\n";
            return 1;
        }
        std::cout << "wrote " << ExcelToJson::jsonPath << "/" << name << ".json\n";
    }
    return 0;
}

}  // namespace

// The data folder is settled before any command runs, because the paths below are built from it.
int main(int argc, char** argv) {
    auto o = parse(argc, argv);
    if (!o) return usage();
    // The game reads its tables from the same folder as the tool.
    if (o->data.empty())
        o->data = eng::dataDir();
    else
        setenv("BUZZ_DATA", o->data.c_str(), 1);
    try {
        // The conversions run before the tables are loaded, so from-xlsx works even when the JSON
        // files are absent.
        if (o->command == "to-xlsx") return toXlsx(*o);
        if (o->command == "from-xlsx") return fromXlsx(*o);
        // Checked before loading, so a mistyped command gets the usage text and not a table error.
        if (o->command != "verify" && o->command != "render-tips") return usage();
        std::vector<std::vector<checkT>> tables;
        // Position in this vector is the pack number, which targets() relies on. loadTable throws
        // on failure, and the handler below turns that into exit status 1.
        for (int p = 0; p < 3; ++p) tables.push_back(loadTable(o->data, p));
        return o->command == "verify" ? verify(*o, tables) : renderTips(*o, tables);
    } catch (const std::exception& e) {
        std::cerr << "buzzline-levels: " << e.what() << "\n";
        return 1;
    }
}
