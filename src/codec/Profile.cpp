/*
 * Writes and reads the seven Profile fields on a record line in one fixed order, and makes the
 * reduced copy a hand-over carries.
 */
#include "codec/Profile.h"

#include "codec/RecordCodec.h"

namespace tav {

void Profile::encodeInto(RecordLine& line) const
{
    line.text(ClepCode)
        .text(GreatestLetter)
        .number(GreatestStrength)
        .text(SecondaryLetter)
        .number(SecondaryStrength)
        .number(DecisionMethod)
        .number(StaminaLevel);
}

// Reads in the order encodeInto writes, so changing one means changing the other.
std::optional<Profile> Profile::read(RecordReader& reader)
{
    auto code = reader.text();
    auto greatest = reader.text();
    auto greatestStrength = reader.number();
    auto secondary = reader.text();
    auto secondaryStrength = reader.number();
    auto decision = reader.number();
    auto stamina = reader.number();
    if (!stamina)
        return std::nullopt;
    return Profile {std::move(*code), std::move(*greatest), *greatestStrength, std::move(*secondary),
        *secondaryStrength, *decision, *stamina};
}

Profile handedOver(const Profile& profile)
{
    Profile carried = profile;
    carried.DecisionMethod = 0;
    carried.StaminaLevel = 0;
    return carried;
}

} // namespace tav
