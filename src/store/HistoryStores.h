#pragma once

#include "platform/HistoryStore.h"
#include "records/Invitations.h"

#include <memory>
#include <string>

namespace tav {

// Whether a History= setting names a PostgreSQL database (a libpq URI).
bool namesDatabase(const std::string& setting);

// The store a History= setting names: empty for the current folder, a folder
// (absolute, or relative to the current folder), or a postgresql:// URI. A
// database is connected to on first use, not here.
std::unique_ptr<HistoryStore> openHistoryStore(Files& files, const std::string& setting);

// The invitations kept with the histories a History= setting names; nullptr,
// said in `why`, where they cannot be kept (a database, for now).
std::unique_ptr<InvitationStore> openInvitations(
    Files& files, const std::string& historySetting, std::string& why);

} // namespace tav
