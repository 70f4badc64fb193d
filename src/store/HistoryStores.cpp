#include "store/HistoryStores.h"

#include "store/PostgresHistoryStore.h"

namespace tav {

bool namesDatabase(const std::string& setting)
{
    return setting.rfind("postgresql://", 0) == 0 || setting.rfind("postgres://", 0) == 0;
}

std::unique_ptr<HistoryStore> openHistoryStore(Files& files, const std::string& setting)
{
    if (namesDatabase(setting))
        return std::make_unique<PostgresHistoryStore>(setting);
    return std::make_unique<FolderHistoryStore>(files, setting);
}

} // namespace tav
