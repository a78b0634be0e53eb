/*
 * Reads template text into a tree of NodeDesc and splits the lines of simpler data files into
 * words. Parse measures the indentation and finds the parent on a stack of open nodes, while
 * ParseLine reads the rest of the line through a LineReader. A line with an error adds no node,
 * but reading goes on, so one run reports the errors of many lines. Class and component names are
 * kept as text and are not looked up here.
 */
#include "platform/TemplateParser.h"

namespace Platform {

namespace {

const std::string& NameOf(const DescFile& file) {
    // Gives a null file something lasting to return a reference to.
    static const std::string none;
    return file ? *file : none;
}

// The carriage return counts as a blank, so files with Windows line ends read the same.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Letters and digits of the C locale, which the game never leaves, without a library call per letter.
bool IsWordChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.';
}

// A cursor over one line. It keeps a view of the text and a reference to the file name, so both
// must outlive it.
class LineReader {
public:
    LineReader(std::string_view text, const std::string& file, int line) : s_(text), file_(file), line_(line) {}

    void SkipSpaces() {
        while (i_ < s_.size() && IsSpace(s_[i_])) ++i_;
    }
    bool AtEnd() const { return i_ >= s_.size(); }
    // Gives '\0' at the end, so callers can compare without asking AtEnd first. Next has no such
    // check and is meant to follow a Peek that found a character.
    char Peek() const { return i_ < s_.size() ? s_[i_] : '\0'; }
    void Next() { ++i_; }

    // A "..." string with \" \\ \n \t escapes; the cursor stands on the opening quote.
    bool Quoted(std::string& out) {
        ++i_;
        out.clear();
        while (i_ < s_.size()) {
            char c = s_[i_++];
            if (c == '"') return true;
            if (c == '\\' && i_ < s_.size()) {
                char e = s_[i_++];
                out += e == 'n' ? '\n' : e == 't' ? '\t' : e;
            } else {
                out += c;
            }
        }
        return Fail("unterminated quote");
    }
    // Takes everything up to a blank, and may return an empty string. With stopAtParen, "0,1)"
    // gives "0,1" and leaves the ')' for ParseFields, so a field value that holds ')' has to be
    // quoted.
    std::string Bare(bool stopAtParen) {
        size_t start = i_;
        while (i_ < s_.size() && !IsSpace(s_[i_]) && !(stopAtParen && s_[i_] == ')')) ++i_;
        return std::string(s_.substr(start, i_ - start));
    }
    std::string Word() {
        size_t start = i_;
        while (i_ < s_.size() && IsWordChar(s_[i_])) ++i_;
        return std::string(s_.substr(start, i_ - start));
    }
    bool Value(TemplateValue& out, bool stopAtParen) {
        if (Peek() == '"') {
            out.quoted = true;
            return Quoted(out.text);
        }
        out.quoted = false;
        out.text = Bare(stopAtParen);
        return true;
    }
    bool Fail(const std::string& message) {
        // The first message is kept, so a later failure on the same line cannot hide the cause.
        if (error_.empty()) error_ = TemplateParser::Where(file_, line_) + message;
        return false;
    }
    const std::string& Error() const { return error_; }

private:
    std::string_view s_;
    size_t i_ = 0;
    const std::string& file_;
    int line_;
    std::string error_;
};

bool KnownSetting(const std::string& key) {
    return key == "active" || key == "position" || key == "rotation" || key == "scale" || key == "tag" || key == "layer";
}

// Expects the cursor on '(' and leaves it behind the ')'. The reader sees one line only, so a
// field list cannot run on to the next. No blanks may stand around '=', as the key must touch it
// and a blank after it gives an empty value.
bool ParseFields(LineReader& r, ComponentDesc& component) {
    r.Next(); // '('
    while (true) {
        r.SkipSpaces();
        if (r.AtEnd()) return r.Fail("missing ')' after the fields of " + component.type);
        if (r.Peek() == ')') {
            r.Next();
            return true;
        }
        std::string key = r.Word();
        if (key.empty()) return r.Fail(std::string("unexpected '") + r.Peek() + "' in the fields of " + component.type);
        if (r.Peek() != '=') return r.Fail("field '" + key + "' of " + component.type + " has no '=value'");
        r.Next();
        TemplateValue value;
        if (!r.Value(value, true)) return false;
        component.fields.emplace_back(std::move(key), std::move(value));
    }
}

bool ParseLine(std::string_view text, const DescFile& file, int line, NodeDesc& node, std::string& error) {
    LineReader r(text, *file, line);
    node.file = file;
    node.line = line;
    auto fail = [&] {
        error = r.Error();
        return false;
    };
    r.SkipSpaces();
    bool quotedName = r.Peek() == '"';
    if (quotedName) {
        if (!r.Quoted(node.name)) return fail();
    } else {
        node.name = r.Bare(false);
    }
    // An unquoted '@' here is a template use whose node name was left out; a quoted name may begin
    // with '@'.
    if (node.name.empty() || (!quotedName && node.name[0] == '@')) {
        r.Fail("a node needs a name before anything else");
        return fail();
    }
    if (node.name.find('/') != std::string::npos) {
        r.Fail("a node name cannot hold '/': " + node.name);
        return fail();
    }
    while (true) {
        r.SkipSpaces();
        // A '#' is a comment only where a word would start. Bare does not stop at it, so
        // color=#FFFFFFCC keeps its value.
        if (r.AtEnd() || r.Peek() == '#') break;
        if (r.Peek() == '@') {
            r.Next();
            std::string cls = r.Bare(false);
            if (cls.empty()) r.Fail("'@' without a template name");
            if (!node.className.empty()) r.Fail("a node can expand one template only");
            if (!r.Error().empty()) break;
            node.className = cls;
            continue;
        }
        std::string word = r.Word();
        if (word.empty()) {
            r.Fail(std::string("unexpected '") + r.Peek() + "'");
            break;
        }
        // A word touching '=' is a node setting; any other word is a component type.
        if (r.Peek() == '=') {
            r.Next();
            if (!KnownSetting(word)) {
                r.Fail("unknown node setting '" + word + "' (active, position, rotation, scale, tag, layer)");
                break;
            }
            TemplateValue value;
            if (!r.Value(value, false)) break;
            node.settings.emplace_back(std::move(word), std::move(value));
            continue;
        }
        ComponentDesc component;
        component.type = word;
        component.file = file;
        component.line = line;
        if (r.Peek() == '(' && !ParseFields(r, component)) break;
        // A component must end at a blank or the end of the line: in Image(a=1)Button the 'B' is
        // refused here.
        if (!r.AtEnd() && !IsSpace(r.Peek())) {
            r.Fail(std::string("unexpected '") + r.Peek() + "' after " + word);
            break;
        }
        node.components.push_back(std::move(component));
    }
    // The end of the line and every error leave the loop the same way; the reader's message tells
    // them apart.
    if (!r.Error().empty()) {
        error = r.Error();
        return false;
    }
    return true;
}

} // namespace

const std::string& ComponentDesc::File() const { return NameOf(file); }

const std::string& NodeDesc::File() const { return NameOf(file); }

TemplateParseResult TemplateParser::Parse(std::string_view text, const std::string& file) {
    TemplateParseResult result;
    const DescFile shared = std::make_shared<const std::string>(file);
    struct Open {
        size_t indent;
        NodeDesc* node;
    };
    // The chain of open nodes, with indents growing from bottom to top. The pointers stay good
    // while children are added, since the root sits in result and each child is held by its own
    // shared_ptr.
    std::vector<Open> stack;
    ForEachLine(text, [&](std::string_view line, int lineNo) {
        size_t indent = 0;
        while (indent < line.size() && line[indent] == ' ') ++indent;
        std::string_view rest = line.substr(indent);
        while (!rest.empty() && IsSpace(rest.back())) rest.remove_suffix(1);
        if (rest.empty() || rest.front() == '#') return;
        // Tested after the trim, so a line of nothing but blanks and tabs still counts as empty.
        if (rest.front() == '\t') {
            result.errors.push_back(Where(file, lineNo) + "indent with spaces, not tabs");
            return;
        }
        NodeDesc node;
        std::string error;
        // A refused line leaves the stack as it was, so lines indented below it attach to an
        // earlier node that is still open; the error keeps the result from being ok().
        if (!ParseLine(rest, shared, lineNo, node, error)) {
            result.errors.push_back(error);
            return;
        }
        while (!stack.empty() && stack.back().indent >= indent) stack.pop_back();
        // Only shallower nodes are left by now. With indents 0, 2 and 4 open, a line at 2 goes
        // under the node at 0, and a line at 3 under the one at 2.
        if (stack.empty()) {
            // Nothing is opened for a second root, so the lines below it are reported as well.
            if (result.root) {
                result.errors.push_back(Where(file, lineNo) + "a second root '" + node.name + "' (a template has one root)");
                return;
            }
            result.root = std::move(node);
            stack.push_back({indent, &*result.root});
        } else {
            NodeDesc* parent = stack.back().node;
            parent->children.push_back(std::make_shared<NodeDesc>(std::move(node)));
            stack.push_back({indent, parent->children.back().get()});
        }
    });
    // Reported only when no other error already explains the missing root.
    if (!result.root && result.errors.empty()) result.errors.push_back(file + ":1: the template is empty");
    return result;
}

bool TemplateParser::SplitWords(std::string_view line, std::vector<std::string>& words, std::string& error) {
    // The strings of the list's last use are written over: a data file's lines go through one
    // list, so its words rarely need new memory.
    size_t count = 0;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && IsSpace(line[i])) ++i;
        if (i >= line.size() || line[i] == '#') break;
        if (count == words.size()) words.emplace_back();
        std::string& word = words[count++];
        word.clear();
        // Quoted and bare pieces join into one word: name="a b"c gives name=a bc, and "" alone
        // gives an empty word. Unlike in LineReader, a backslash is an ordinary character here.
        while (i < line.size() && !IsSpace(line[i])) {
            if (line[i] == '"') {
                size_t close = line.find('"', i + 1);
                if (close == std::string_view::npos) {
                    // count already includes the unfinished word, so this keeps just the complete
                    // ones before it.
                    words.resize(count - 1);
                    error = "unterminated quote";
                    return false;
                }
                word.append(line.substr(i + 1, close - i - 1));
                i = close + 1;
            } else {
                const size_t start = i;
                while (i < line.size() && !IsSpace(line[i]) && line[i] != '"') ++i;
                word.append(line.substr(start, i - start));
            }
        }
    }
    words.resize(count);
    return true;
}

} // namespace Platform
