#pragma once

#include "platform/HistoryStore.h"
#include "records/Invitations.h"

#include <memory>
#include <string>
#include <string_view>

namespace tav {

// Whether a History= setting names a PostgreSQL database (a libpq URI).
bool namesDatabase(const std::string& setting);

// Whether a store's failure says that what the write did cannot be known (a
// commit the database never confirmed): it may or may not have stored, and
// neither may be said.
bool outcomeUnknown(std::string_view failure);

// The store a History= setting names: empty for the current folder, a folder
// (absolute, or relative to the current folder), or a postgresql:// URI. A
// database is connected to on first use, not here.
std::unique_ptr<HistoryStore> openHistoryStore(Files& files, const std::string& setting);

// The invitations kept with the histories a History= setting names: in the
// folder "Invitations" beside them, or in the database's table
// "invitations", connected to (on a connection of its own) on first use.
// Never nullptr as yet; `why` is for a store that cannot be had.
std::unique_ptr<InvitationStore> openInvitations(
    Files& files, const std::string& historySetting, std::string& why);

} // namespace tav
