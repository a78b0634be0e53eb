#pragma once
// The text form of templates (data/ui/*.ui): one node a line, children indented below it.
//
//   # the currency bar
//   UI_CurrencyBar RectTransform(anchorMin=0,0 anchorMax=1,1 sizeDelta=0,0)
//     Panel RectTransform(anchorMin=0,1 anchorMax=1,1 pivot=0.5,1 sizeDelta=0,200)
//       E_Bg Image(sprite=ui/sprites/bar color=#FFFFFFCC)
//       ES_MoneyBar @ESMoneyBar active=false
//         E_Text TextLabel(text="<sprite name=T_钱> 0")
//
// A line: indentation (spaces only; deeper than the line above = its child), the node's name
// (quoted "..." when it holds blanks), then in any order:
//   @Class                  expand the widget template Class here (see below);
//   key=value               node settings: active=true|false, position=x,y,z, rotation=x,y,z
//                           (Euler degrees), scale=x,y,z, tag=Name, layer=Name (names from
//                           ui/layers.txt);
//   Type or Type(k=v ...)   a component of a registered class with field values (see
//                           ComponentRegistry.h); values are set in the order written.
// A '#' that starts a word begins a comment. One root per file.
//
// @Class: the node becomes a copy of the template named Class (a file Class.ui anywhere under the
// data folder, or a path such as ui/widgets/Class). The line's own name, settings and components
// override the copy's root (a component class already there gets the new field values, others
// are added; RectTransform is shared with the one a control adds); the indented lines below override the copy's children of the same name in the same
// way, or add new children. Expansions nest; a template that expands itself is an error.
//
// Every error names the file and line: "ui/UI_Bar.ui:3: unknown component 'Buton'".
#include "platform/ComponentRegistry.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Platform {

// The name of a template's file, shared by all the descriptions of its lines.
using DescFile = std::shared_ptr<const std::string>;

struct ComponentDesc {
    std::string type;
    std::vector<std::pair<std::string, TemplateValue>> fields;
    DescFile file;
    int line = 0;
    const std::string& File() const;

    // What builds found in the registry for this line: a class's lines are shared by all its
    // uses, so they are looked up once. A name keeps its record in the registry for good; the
    // fields are looked up again when the class's fields changed since.
    mutable const ComponentTypeInfo* info = nullptr;
    mutable std::vector<const FieldInfo*> fieldInfos;
    mutable uint64_t fieldsVersion = 0;
};

struct NodeDesc {
    std::string name;
    std::string className; // the @Class, empty when none
    std::vector<std::pair<std::string, TemplateValue>> settings;
    std::vector<ComponentDesc> components;
    // Shared with the expanded classes they came from, which never change them: an @Class use
    // copies only the children it overrides.
    std::vector<std::shared_ptr<NodeDesc>> children;
    DescFile file;
    int line = 0;
    bool expanded = false; // an @Class already expanded into this desc
    const std::string& File() const;
};

struct TemplateParseResult {
    std::optional<NodeDesc> root;
    std::vector<std::string> errors;
    bool ok() const { return root.has_value() && errors.empty(); }
};

struct TemplateParser {
    static TemplateParseResult Parse(std::string_view text, const std::string& file);
    // "file:line: ", the start of every error about a line of a data file.
    static std::string Where(const std::string& file, int line) { return file + ":" + std::to_string(line) + ": "; }
    // Splits a "key value key=value" data line (the small asset files) into words; quoted words
    // keep their blanks. Returns false (with `error`) on an unterminated quote.
    static bool SplitWords(std::string_view line, std::vector<std::string>& words, std::string& error);

    // Calls visit(line, lineNumber) for every line of the text, numbered from 1.
    template <class F>
    static void ForEachLine(std::string_view text, F&& visit) {
        int lineNo = 0;
        for (size_t pos = 0; pos <= text.size();) {
            size_t end = text.find('\n', pos);
            std::string_view line = text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
            pos = end == std::string_view::npos ? text.size() + 1 : end + 1;
            visit(line, ++lineNo);
        }
    }

    // Calls visit(words, where, lineNumber) for every line of a data file that holds words;
    // `where` is "file:line: ". A line SplitWords refuses adds an error instead.
    template <class F>
    static void ForEachDataLine(std::string_view text, const std::string& file, std::vector<std::string>& errors, F&& visit) {
        std::vector<std::string> words;
        std::string error;
        ForEachLine(text, [&](std::string_view line, int lineNo) {
            bool split = SplitWords(line, words, error);
            if (split && words.empty()) return;
            std::string where = Where(file, lineNo);
            if (!split)
                errors.push_back(where + error);
            else
                visit(words, where, lineNo);
        });
    }
};

} // namespace Platform
