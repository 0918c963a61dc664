#!/usr/bin/env bash
# Nothing under src/core includes Qt, curl, SQLite or a system I/O header, nor reads the system's
# wall clock or time zone or writes to the standard streams: those go through the ports.
set -u
core=${1:?core folder}
bad=$(grep -r -n -E '#include *[<"](Q[A-Za-z]+|curl/|sqlite3|httplib|unistd\.h|sys/|fcntl\.h|dirent\.h|ZXing/|mpg123|sndfile|pocketsphinx|spdlog/|fstream|filesystem)' "$core")
if [ -n "$bad" ]; then
  echo "framework or I/O includes in src/core:"
  echo "$bad"
  exit 1
fi
# The rooms' order is kept by the build (each room sees only the headers of the rooms below it);
# an include by a path relative to the file would go around it.
bad=$(grep -r -n -E '#include *"[^"]*\.\./' "$core")
if [ -n "$bad" ]; then
  echo "includes by a relative path in src/core (include \"core/<room>/...\"):"
  echo "$bad"
  exit 1
fi
bad=$(grep -r -n -E '(system_clock::now|localtime|gmtime|std::time\(|\bstderr\b|\bstdout\b|std::cerr|std::cout|std::clog)' "$core")
if [ -n "$bad" ]; then
  echo "wall clock, time zone or standard streams used in src/core:"
  echo "$bad"
  exit 1
fi
echo "src/core is framework-free"
