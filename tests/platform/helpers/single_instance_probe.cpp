// A child process for the single-instance test: one copy of a program on a settings folder.
//
//   single_instance_probe <folder>
//
// Prints "first" or "second". A second copy asks the first to come to the front, prints
// "reached" or "not reached" and ends. A first copy runs on, printing "front" for each request,
// until it is killed.

#include "platform/single_instance.h"

#include <QCoreApplication>

#include <string>
#include <unistd.h>

namespace {

void say(const std::string& line) {
    const std::string text = line + '\n';
    [[maybe_unused]] const ssize_t written = ::write(1, text.data(), text.size());
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    tindaro::platform::SingleInstance instance(QString::fromLocal8Bit(argv[1]));
    if (!instance.isFirst()) {
        say("second");
        say(instance.askFirstToFront() ? "reached" : "not reached");
        return 0;
    }
    QObject::connect(&instance, &tindaro::platform::SingleInstance::frontRequested,
                     [] { say("front"); });
    say("first");
    return QCoreApplication::exec();
}
