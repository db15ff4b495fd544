#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include <juce_core/juce_core.h>

extern char** environ;

namespace qxtest
{
/** How a process ended: its exit status, or the signal that ended it, and what it printed. */
struct ProcessEnd
{
    bool started = false;
    bool finished = false;
    int exitStatus = -1;
    int signal = 0;
    juce::String output;

    bool clean() const { return started && finished && signal == 0 && exitStatus == 0; }

    juce::String describe() const
    {
        if (! started)
            return "did not start";
        if (! finished)
            return "did not finish (killed)\n" + output;
        if (signal != 0)
            return "ended by signal " + juce::String (signal) + " (" + juce::String (strsignal (signal)) + ")\n" + output;
        return "exit status " + juce::String (exitStatus) + "\n" + output;
    }
};

/** Runs this test binary again for the tests a gtest filter names, with one environment variable
    added, waits for its end (at most timeoutMs, then it is killed) and keeps what it printed.
    The child takes no GTEST_ variable of this process (a shard of a sharded run would run none
    of the tests). juce::ChildProcess reports a process that a signal ended as exit status 0:
    here the end is told as it was. */
inline ProcessEnd runThisBinary (const juce::String& filter, const juce::String& variable, const juce::String& value,
                                 int timeoutMs = 120000)
{
    ProcessEnd end;
    const auto exe = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName().toStdString();
    const auto outputFile = juce::File::createTempFile (".log");

    std::vector<std::string> args { exe, ("--gtest_filter=" + filter).toStdString() };
    std::vector<std::string> env;
    const auto prefix = (variable + "=").toStdString();
    for (char** e = environ; e != nullptr && *e != nullptr; ++e)
        if (std::strncmp (*e, prefix.c_str(), prefix.size()) != 0 && std::strncmp (*e, "GTEST_", 6) != 0)
            env.emplace_back (*e);
    env.push_back (prefix + value.toStdString());

    std::vector<char*> argv, envp;
    for (auto& a : args)
        argv.push_back (a.data());
    argv.push_back (nullptr);
    for (auto& e : env)
        envp.push_back (e.data());
    envp.push_back (nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    const auto outPath = outputFile.getFullPathName().toStdString();
    posix_spawn_file_actions_addopen (&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2 (&actions, 1, 2);
    pid_t pid = 0;
    end.started = posix_spawn (&pid, exe.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0;
    posix_spawn_file_actions_destroy (&actions);
    if (! end.started)
        return end;

    int status = 0;
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    for (;;)
    {
        const auto done = waitpid (pid, &status, WNOHANG);
        if (done == pid)
        {
            end.finished = true;
            break;
        }
        if (done < 0 || juce::Time::getMillisecondCounter() >= deadline)
        {
            kill (pid, SIGKILL);
            waitpid (pid, &status, 0);
            break;
        }
        juce::Thread::sleep (5);
    }
    if (end.finished)
    {
        if (WIFEXITED (status))
            end.exitStatus = WEXITSTATUS (status);
        else if (WIFSIGNALED (status))
            end.signal = WTERMSIG (status);
    }
    end.output = outputFile.loadFileAsString();
    outputFile.deleteFile();
    return end;
}
} // namespace qxtest
