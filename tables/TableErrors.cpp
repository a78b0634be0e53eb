/*
 * Puts context in front of a table error's message while keeping its type, and formats keys for
 * messages.
 */
#include "tables/KeyedTable.h"

#include <new>

namespace Quarvel {

void RethrowTableError(const std::string& context) {
    try {
        // Throws the current exception again to sort it by type, so call this only while one is
        // being handled; otherwise `throw;` terminates.
        throw;
    } catch (const TableFormatError& e) {
        throw TableFormatError(context + e.what());
    } catch (const TableLoadError& e) {
        throw TableLoadError(context + e.what());
    } catch (const TableKeyNotFound& e) {
        throw TableKeyNotFound(context + e.what());
    } catch (const std::bad_alloc&) {
        throw TableLoadError(context + "out of memory");
    } catch (const std::exception& e) {
        throw TableLoadError(context + e.what());
    }
}

std::string TableKeyText(int32_t key) { return std::to_string(key); }
std::string TableKeyText(std::string_view key) {
    std::string text = "\"";
    text += key;
    text += '"';
    return text;
}

} // namespace Quarvel
