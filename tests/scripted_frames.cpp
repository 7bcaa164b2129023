// Stand-in for present_frame in the input tests.
void present_frame() {}
