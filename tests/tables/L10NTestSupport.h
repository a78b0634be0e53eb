#pragma once
// Small localisation and number-unit tables for the tests, and a core with those tables loaded.
#include "TableTestData.h"

#include "core/EntityScene.h"
#include "core/Root.h"
#include "support/CoreFixture.h"
#include "tables/L10NEvent.h"
#include "tables/TableConfigComponent.h"
#include "tables/Tables.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace L10NTest {

using Column = std::string Quarvel::DocL10N::*;

// Every language column with its name, in field order.
inline const std::vector<std::pair<Column, std::string>>& Columns() {
    using Quarvel::DocL10N;
    static const std::vector<std::pair<Column, std::string>> columns{
        {&DocL10N::CN, "CN"}, {&DocL10N::EN, "EN"}, {&DocL10N::ZHTW, "ZHTW"}, {&DocL10N::DE, "DE"},
        {&DocL10N::ES, "ES"}, {&DocL10N::FR, "FR"}, {&DocL10N::ID, "ID"},     {&DocL10N::IT, "IT"},
        {&DocL10N::JA, "JA"}, {&DocL10N::KO, "KO"}, {&DocL10N::PT, "PT"},     {&DocL10N::RU, "RU"},
        {&DocL10N::TH, "TH"}, {&DocL10N::TR, "TR"}, {&DocL10N::VI, "VI"},
    };
    return columns;
}

// A row whose every column reads `text` with "@" replaced by the column's name.
inline Quarvel::DocL10N Row(const std::string& key, const std::string& text) {
    Quarvel::DocL10N row;
    row.Key = key;
    row.OriginText = text;
    for (const auto& [column, name] : Columns()) {
        std::string filled = text;
        for (size_t at = filled.find('@'); at != std::string::npos; at = filled.find('@', at + name.size()))
            filled.replace(at, 1, name);
        row.*column = filled;
    }
    return row;
}

inline std::vector<Quarvel::DocL10N> Rows() {
    Quarvel::DocL10N lines = Row("Text/Lines", "");
    lines.EN = "one\\ntwo\nthree \\\\n four\\";
    return {
        Row("Text/Column", "@"),
        Row("Text/Count", "@ {0}"),
        Row("Text/Pair", "@ {0} of {1}"),
        Row("Text/Braces", "@ {{literal}} {0}"),
        Row("Text/Broken", "@ {1} {0} {"),
        Row("Text/AlsoBroken", "@ {name}"),
        lines,
    };
}

inline std::vector<uint8_t> L10NAsset() { return TableTest::AssetOf(Rows()); }

// A core with the shipped tables, "tbl10n" replaced by Rows(), and the language-change entity.
class L10NCoreTest : public TestSupport::CoreTest {
protected:
    void RegisterTypes(Quarvel::TypeRegistry& r) override {
        Quarvel::RegisterTables(r); // includes the localisation classes
    }
    void SetUp() override {
        CoreTest::SetUp();
        Quarvel::EntityScene* scene = Quarvel::Root::Instance()->EntityScene();
        config = scene->AddComponent<Quarvel::TableConfigComponent>();
        const std::vector<uint8_t> asset = L10NAsset();
        Quarvel::TableConfigComponentSystem::LoadText(*config, TableTest::WithAsset("tbl10n", &asset));
        Quarvel::TableConfigComponentSystem::SwitchLanguage(*config, 10);
    }
    void AddL10NEvent() { events = Quarvel::Root::Instance()->EntityScene()->AddComponent<Quarvel::L10NEvent>(); }

    Quarvel::TableConfigComponent* config = nullptr;
    Quarvel::L10NEvent* events = nullptr;
};

} // namespace L10NTest
