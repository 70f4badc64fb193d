/*
 * Writes and reads the one-line hand-over record in a single field order: rating, identifier,
 * name, evaluation kind.
 */
#include "operational/OperationalRecord.h"

#include "codec/RecordCodec.h"

namespace tav {

std::string OperationalRecord::encode() const
{
    return RecordLine()
        .number(OperationalRating)
        .text(PersonId)
        .text(PersonName)
        .text(EvaluationKind)
        .finish();
}

OperationalRecord OperationalRecord::read(std::string_view content)
{
    RecordReader reader(content);
    OperationalRecord record;
    auto rating = reader.number();
    // Without a readable rating the whole record stays at its defaults.
    if (!rating)
        return record;
    record.OperationalRating = *rating;
    // Text fields fill in order, and the first missing one leaves it and all later ones empty.
    for (std::string* target : {&record.PersonId, &record.PersonName, &record.EvaluationKind}) {
        auto value = reader.text();
        if (!value)
            break;
        *target = std::move(*value);
    }
    return record;
}

} // namespace tav
