#include "app/Launcher.h"
#include "app/TavrelAppDelegate.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/ApplicationMain.h"

int main(int argc, char** argv)
{
    app::installCommandLineHost();
    const int status = ui::applicationMain(argc, argv, ui::delegateClassName<app::TavrelAppDelegate>());
    // The application's objects go while the run loop and the other services they use are
    // still there, not among the process's static objects at exit.
    ui::AlertView::removeAllAlerts();
    ui::Application::shared().reset();
    fnd::RunLoop::main().reset();
    return status;
}
