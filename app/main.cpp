#include "app/Launcher.h"
#include "app/TavrelAppDelegate.h"
#include "platform/ui/ApplicationMain.h"

int main(int argc, char** argv)
{
    app::installCommandLineHost();
    return ui::applicationMain(argc, argv, ui::delegateClassName<TavrelAppDelegate>());
}
