/*
 * Fills the table component and runs the translate passes over its tables. Load reads the resource
 * files, LoadText builds and stores the set, and `hasLoaded` is set last, so a load that failed
 * can be tried again. RegisterTables makes the component and its systems known, then adds the
 * localisation classes.
 */
#include "tables/L10NEvent.h"
#include "core/TypeRegistry.h"
#include "tables/TableConfigComponent.h"
#include "tables/Tables.h"

namespace Quarvel {

// Defaulted here because the unique_ptr needs the complete Tables to delete it, and the header
// only declares that class.
TableConfigComponent::TableConfigComponent() = default;
TableConfigComponent::~TableConfigComponent() = default;

KivTask<> TableConfigComponentSystem::Load(Ref<TableConfigComponent> self, bool useAssetCatalog) {
    if (self->hasLoaded) co_return;
    if (useAssetCatalog) throw TableLoadError("no asset catalog: the tables load from the resource folder \"Configs\"");
    LoadText(*self, Platform::ResourceFolder::LoadAll("Configs"));
    co_await KivTaskBase::CompletedTask;
    self->hasLoaded = true;
}

void TableConfigComponentSystem::LoadText(TableConfigComponent& self, const std::vector<Platform::ResourceFile>& assets) {
    // The new set is complete before the assignment, so when building throws the old one stays. On
    // success the old set is freed, and references into it end there.
    self.tables = TableConfigHelper::CreateTables(assets);
}

namespace {

// The translator of the language switches: the column of the key's row, or the default text.
void TranslateWith(TableConfigComponent& self, std::string DocL10N::*column) {
    if (!self.tables) return;
    const Tables& tables = *self.tables;
    // `tables` is captured by reference, which holds because the set outlives this call.
    tables.TranslateText([&tables, column](const std::string& key, const std::string& text) {
        const DocL10N* row = tables.TbL10N.GetOrDefault(key);
        return row ? (*row).*column : text;
    });
}

} // namespace

void TableConfigComponentSystem::SwitchLanguageToCn(TableConfigComponent& self) { TranslateWith(self, &DocL10N::CN); }
void TableConfigComponentSystem::SwitchLanguageToEn(TableConfigComponent& self) { TranslateWith(self, &DocL10N::EN); }

void TableConfigComponentSystem::TableConfigComponentDestroySystem::Destroy(TableConfigComponent& self) {
    // If another component woke later, Instance points to that one and must survive the end of
    // this one.
    if (TableConfigComponent::Instance == &self) TableConfigComponent::Instance = nullptr;
}

std::unique_ptr<const Tables> TableConfigHelper::CreateTables(const std::vector<Platform::ResourceFile>& assets) {
    return Tables::Create(assets);
}

void RegisterTables(TypeRegistry& r) {
    r.Entity<TableConfigComponent>();
    r.System<TableConfigComponentSystem::TableConfigComponentAwakeSystem>();
    r.System<TableConfigComponentSystem::TableConfigComponentDestroySystem>();
    RegisterL10N(r);
}

} // namespace Quarvel
