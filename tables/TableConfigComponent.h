#pragma once
#include "core/Entity.h"
#include "core/KivTask.h"
#include "core/Systems.h"
#include "platform/ResourceFolder.h"
#include "platform/TextSpriteSet.h"

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

namespace Quarvel {

class Tables;

// Root-scene component that holds every data table once they are read:
// `TableConfigComponent::Instance->tables->TbStage.Get(id)`.
class TableConfigComponent final : public Entity, public IAwake<>, public IDestroy {
    KIV_ENTITY(TableConfigComponent)

public:
    // Set by the awake system; cleared only when this component goes (it would dangle).
    inline static TableConfigComponent* Instance = nullptr;

    bool hasLoaded = false;
    std::unique_ptr<const Tables> tables; // null until loaded
    int32_t CurrentLanguageType = 0;      // an engine system-language number

    // Out of line: Tables is only declared here.
    TableConfigComponent();
    ~TableConfigComponent() override;
};

class TableConfigComponentSystem {
public:
    // Reads every table once from the resource folder "Configs"; completes at once. A later call
    // after a successful one does nothing. A failure ends the task with the error and leaves
    // `hasLoaded` unset and `tables` empty. There is no asset catalog: `useAssetCatalog` true fails.
    static KivTask<> Load(Ref<TableConfigComponent> self, bool useAssetCatalog);
    // Builds the tables from the assets and stores them; throws a TableError and stores nothing
    // when the assets do not form a valid set.
    static void LoadText(TableConfigComponent& self, const std::vector<Platform::ResourceFile>& assets);
    static const Tables* GetTables(const TableConfigComponent& self) { return self.tables.get(); }
    // Sets the current language; nobody is told.
    static void SwitchLanguage(TableConfigComponent& self, int32_t language) {
        self.CurrentLanguageType = language;
        Platform::TextSpriteSet::TextsChanged(); // sprite captions are localisation keys
    }
    // Hand a translator to the tables' translate pass; no field takes it, so nothing changes.
    static void SwitchLanguageToCn(TableConfigComponent& self);
    static void SwitchLanguageToEn(TableConfigComponent& self);

    class TableConfigComponentAwakeSystem final : public AwakeSystem<TableConfigComponent> {
    protected:
        void Awake(TableConfigComponent& self) override { TableConfigComponent::Instance = &self; }
    };
    class TableConfigComponentDestroySystem final : public DestroySystem<TableConfigComponent> {
    protected:
        void Destroy(TableConfigComponent& self) override;
    };
};

class TableConfigHelper {
public:
    // The table component once its tables are loaded; throws Error(message) before that.
    template <class Error = std::runtime_error>
    static const TableConfigComponent& RequireLoaded(const char* message) {
        const TableConfigComponent* config = TableConfigComponent::Instance;
        if (config == nullptr || config->tables == nullptr) throw Error(message);
        return *config;
    }
    // A new Tables built exactly as LoadText builds it, stored nowhere.
    static std::unique_ptr<const Tables> CreateTables(const std::vector<Platform::ResourceFile>& assets);
};

class TypeRegistry;
// The entity classes and systems of tables/.
void RegisterTables(TypeRegistry& r);

} // namespace Quarvel
