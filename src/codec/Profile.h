#pragma once

#include <optional>
#include <string>

namespace tav {

class RecordLine;
class RecordReader;

// The profile a sheet of answers reduces to and every stored evaluation
// carries: the code, the two characteristics with their strengths, the
// decision method and the stamina level.
struct Profile {
    std::string ClepCode {};
    std::string GreatestLetter {};
    long GreatestStrength = 0;
    std::string SecondaryLetter {};
    long SecondaryStrength = 0;
    // 0 where the evaluation does not carry it.
    long DecisionMethod = 0;
    long StaminaLevel = 0;

    bool operator==(const Profile&) const = default;

    // The seven fields in the order History and JOB.DAT keep them.
    void encodeInto(RecordLine& line) const;
    // nullopt when the data ends before the last of them.
    static std::optional<Profile> read(RecordReader& reader);
};

// What a hand-over of a primary profile carries: the code, both letters and
// both strengths; the decision method and the stamina level are left 0.
Profile handedOver(const Profile& profile);

} // namespace tav
