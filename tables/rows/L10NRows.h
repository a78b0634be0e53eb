/*
 * Keeps the translations of one text together in a single row, found by its string key. Columns
 * marked L10NKey in other rows hold such keys, so renaming one here means changing those rows as
 * well.
 */
#pragma once
// The localisation table: a key and one text column per language.
#include "tables/KeyedTable.h"
#include "tables/rows/SharedRows.h"

namespace Quarvel {

struct DocL10N {
    std::string Key;
    std::string OriginText;
    std::string CN;
    std::string EN;
    std::string ZHTW;
    std::string DE;
    std::string ES;
    std::string FR;
    std::string ID;
    std::string IT;
    std::string JA;
    std::string KO;
    std::string PT;
    std::string RU;
    std::string TH;
    std::string TR;
    std::string VI;

    KIV_TABLE_ROW(DocL10N)
    template <class R = DocL10N>
    static constexpr auto Fields() {
        // EN is the yardstick for placeholders: the fourteen other language columns are compared
        // with it, so a placeholder added to EN has to be added to them too. OriginText takes no
        // part in this. A new language needs a member, a line here and the same PlaceholdersOf
        // rule.
        return TableFieldList{
            Field("Key", &R::Key),
            Field("OriginText", &R::OriginText),
            Field("CN", &R::CN).Text().PlaceholdersOf(&R::EN),
            Field("EN", &R::EN).Text(),
            Field("ZHTW", &R::ZHTW).Text().PlaceholdersOf(&R::EN),
            Field("DE", &R::DE).Text().PlaceholdersOf(&R::EN),
            Field("ES", &R::ES).Text().PlaceholdersOf(&R::EN),
            Field("FR", &R::FR).Text().PlaceholdersOf(&R::EN),
            Field("ID", &R::ID).Text().PlaceholdersOf(&R::EN),
            Field("IT", &R::IT).Text().PlaceholdersOf(&R::EN),
            Field("JA", &R::JA).Text().PlaceholdersOf(&R::EN),
            Field("KO", &R::KO).Text().PlaceholdersOf(&R::EN),
            Field("PT", &R::PT).Text().PlaceholdersOf(&R::EN),
            Field("RU", &R::RU).Text().PlaceholdersOf(&R::EN),
            Field("TH", &R::TH).Text().PlaceholdersOf(&R::EN),
            Field("TR", &R::TR).Text().PlaceholdersOf(&R::EN),
            Field("VI", &R::VI).Text().PlaceholdersOf(&R::EN),
        };
    }
};

KIV_KEYED_TABLE(TbL10N, DocL10N, Key, "tbl10n", "TbL10N")

} // namespace Quarvel
