/*
 * Gives each program its three own forms: the title page, the main menu and the screen report
 * viewer.
 */
#include "app/StandardForms.h"

#include "app/MainMenu.h"
#include "app/ScreenPrintBasic.h"
#include "app/TitlePage.h"

namespace tav {

ProgramForms standardForms()
{
    return {makes<TitlePage>(), makes<MainMenu>(), makes<ScreenPrintBasic>()};
}

} // namespace tav
