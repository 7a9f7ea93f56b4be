#pragma once

#include "core/Errors.h"

#include <string_view>

namespace veltrac {

// A failure of the print service; the running print command ends with its message.
class EPrintError : public EUserError {
public:
    using EUserError::EUserError;
};

inline constexpr std::string_view kAucuneImprimante = "Aucune imprimante n'est disponible";
// %s is the printer's name, or the output file when printing to a file.
inline constexpr std::string_view kDebutImpressionImpossible =
    "Impossible de commencer l'impression sur '%s'";
inline constexpr std::string_view kNouvellePageImpossible =
    "Impossible de passer à la page suivante sur '%s'";
inline constexpr std::string_view kFinImpressionImpossible =
    "L'impression sur '%s' n'a pas pu être terminée";

}  // namespace veltrac
