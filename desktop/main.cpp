// The desktop host program: placeholder until the runtime lands.
int main() { return 0; }
