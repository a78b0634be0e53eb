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
        return TableFieldList{
            Field("Key", &R::Key),
            Field("OriginText", &R::OriginText),
            Field("CN", &R::CN).Text(),
            Field("EN", &R::EN).Text(),
            Field("ZHTW", &R::ZHTW).Text(),
            Field("DE", &R::DE).Text(),
            Field("ES", &R::ES).Text(),
            Field("FR", &R::FR).Text(),
            Field("ID", &R::ID).Text(),
            Field("IT", &R::IT).Text(),
            Field("JA", &R::JA).Text(),
            Field("KO", &R::KO).Text(),
            Field("PT", &R::PT).Text(),
            Field("RU", &R::RU).Text(),
            Field("TH", &R::TH).Text(),
            Field("TR", &R::TR).Text(),
            Field("VI", &R::VI).Text(),
        };
    }
};

KIV_KEYED_TABLE(TbL10N, DocL10N, Key, "tbl10n", "TbL10N")

} // namespace Quarvel
