/*
 * Runs the invite command. It builds the invitation from the options, stamped with today's date
 * and time and an expiry settings.invitationDays later. It then checks the options as the form
 * does and, for the stress form, fetches the person's last evaluation. Finally it stores the
 * invitation and prints its link. Every refusal returns 1 with its reason on err.
 */
#include "batch/InviteCommand.h"

#include "platform/Clock.h"
#include "records/HistoryRecord.h"
#include "records/Identifier.h"
#include "runtime/Settings.h"
#include "store/HistoryStores.h"

namespace tav {

int runInvite(const InviteOptions& options, const BatchPorts& ports, std::ostream& out, std::ostream& err)
{
    const Settings settings = readSettings(ports.files, ports.environment, ports.dataDir);
    Invitation invitation {options.form, options.identifier, options.name, options.job,
        isoDate(ports.clock.today()) + " " + ports.clock.timeOfDay(),
        daysAfter(ports.clock.today(), settings.invitationDays)};

    if (options.form == InvitedForm::Job) {
        if (options.job.empty()) {
            err << "tavolin: a job invitation needs the job's title (--job).\n";
            return 1;
        }
    } else if (options.identifier.size() < IdentifierLength) {
        err << "tavolin: an identifier has " << IdentifierLength << " characters.\n";
        return 1;
    }
    if (options.form == InvitedForm::Stress) {
        const std::unique_ptr<HistoryStore> history = openSettingsHistory(ports);
        std::string unreadable;
        const auto person = findPerson(*history, options.identifier, PersonMatch::Last, unreadable);
        // A history that cannot be read is reported before the person's absence, since an unread
        // history could hold them.
        if (!unreadable.empty()) {
            err << "tavolin: " << unreadable << '\n';
            return 1;
        }
        if (!person) {
            err << "tavolin: no evaluation of " << options.identifier
                << " is on file; the stress questionnaire compares with one.\n";
            return 1;
        }
        // Without a given name, the name comes from the person's last evaluation on file.
        if (invitation.name.empty())
            invitation.name = person->PersonName;
    }

    std::string why;
    const std::unique_ptr<InvitationStore> store = openInvitations(ports.files, settings.history, why);
    if (!store) {
        err << "tavolin: " << why << '\n';
        return 1;
    }
    MadeInvitation made;
    if (Result kept = makeInvitation(*store, invitation, made); !kept) {
        err << "tavolin: the invitation could not be kept (" << kept.error() << ").\n";
        return 1;
    }
    // The link is built from the configured serve address and the token makeInvitation returned.
    out << invitationLink(settings.serveAddress, made.token) << '\n';
    return 0;
}

} // namespace tav
