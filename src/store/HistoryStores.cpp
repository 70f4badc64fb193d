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

std::unique_ptr<InvitationStore> openInvitations(
    Files& files, const std::string& historySetting, std::string& why)
{
    if (namesDatabase(historySetting)) {
        why = "Invitations are kept beside the histories in a folder; a database does not keep them yet.";
        return nullptr;
    }
    return std::make_unique<FolderInvitationStore>(files, historySetting);
}

} // namespace tav
