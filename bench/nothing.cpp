// The floor of starting a process: a program built like the tools that
// does nothing at all.
int main() { return 0; }
