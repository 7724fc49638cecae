// What every program does with its standard streams before anything else.
#pragma once

// Opens each of standard input, output and error that the program was
// started without on the null device, so that the next file the program
// or a library opens cannot land on descriptor 0, 1 or 2 and receive what
// is meant for the stream.
void OpenClosedStandardStreams();

// A write to a pipe or socket whose reader has gone then fails with EPIPE,
// which the writer handles, instead of ending the program by SIGPIPE.
void IgnoreBrokenPipes();
