// The shipped spreadsheets are the designers' copy of the level tables: converting each one
// must give its shipped JSON table exactly, or an edit made in one form was lost in the other.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/files.h"
#include "game/core/ExcelToJson.h"

namespace fs = std::filesystem;

namespace {

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class ShippedSpreadsheets : public ::testing::Test {
  protected:
    void SetUp() override {
        savedExcel_ = ExcelToJson::excelPath;
        savedJson_ = ExcelToJson::jsonPath;
        out_ = fs::temp_directory_path() / ("buzz_xlsx_shipped_" + std::to_string(getpid()));
        fs::remove_all(out_);
        fs::create_directories(out_);
        ExcelToJson::excelPath = (fs::path(eng::dataDir()) / "Data" / "Excel").string();
        // The converter writes its output; it must never overwrite the shipped tables here.
        ExcelToJson::jsonPath = out_.string();
    }
    void TearDown() override {
        ExcelToJson::excelPath = savedExcel_;
        ExcelToJson::jsonPath = savedJson_;
        fs::remove_all(out_);
    }
    fs::path out_;

  private:
    std::string savedExcel_, savedJson_;
};

TEST_F(ShippedSpreadsheets, EachConvertsToItsShippedTableByteForByte) {
    for (const char* name : {"battleData_dog", "battleData_dog_bee", "battleData_dog_had"}) {
        SCOPED_TRACE(name);
        fs::path shipped = fs::path(eng::dataDir()) / "Data" / "Json" / (std::string(name) + ".json");
        ASSERT_TRUE(fs::exists(fs::path(ExcelToJson::excelPath) / (std::string(name) + ".xlsx")));
        std::string expected = readFile(shipped);
        ASSERT_FALSE(expected.empty());
        std::string converted = ExcelToJson::ReadExcel(name);
        EXPECT_EQ(converted, expected);
        EXPECT_EQ(readFile(out_ / (std::string(name) + ".json")), expected);
    }
}

}  // namespace
