/*
 * Picks a PostgreSQL or folder store from a History= setting by its URI prefix; invitations follow
 * the same choice as the histories.
 */
#include "store/HistoryStores.h"

#include "store/PostgresHistoryStore.h"
#include "store/PostgresInvitationStore.h"

namespace tav {

bool namesDatabase(const std::string& setting)
{
    return setting.rfind("postgresql://", 0) == 0 || setting.rfind("postgres://", 0) == 0;
}

bool outcomeUnknown(std::string_view failure)
{
    // Matches the phrase anywhere in the failure text.
    return failure.find("cannot be known") != std::string_view::npos;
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
    // Cleared first, so an empty `why` goes with every store returned here.
    why.clear();
    if (namesDatabase(historySetting))
        return std::make_unique<PostgresInvitationStore>(historySetting);
    return std::make_unique<FolderInvitationStore>(files, historySetting);
}

} // namespace tav
