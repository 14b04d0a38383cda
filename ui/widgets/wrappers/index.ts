import AddedCalendar from './AddedCalendar.svelte';
import CarouselIndicator from './CarouselIndicator.svelte';
import FormLabel from './FormLabel.svelte';
import Slot from './Slot.svelte';

export { AddedCalendar, CarouselIndicator, FormLabel, Slot };
